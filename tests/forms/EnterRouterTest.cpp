// The Enter routing switches, on plain widgets.
#include "EnterRouter.h"
#include "FormTestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window that records the events the routing sends it and its children.
class CRecordingWindow : public QDialog {
public:
    QList<QWidget*> fieldEvents;
    int commits = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == CEnterFieldEvent::kType) {
            fieldEvents << static_cast<CEnterFieldEvent*>(event)->Field();
            return true;
        }
        if (event->type() == CCommitEvent::kType) {
            ++commits;
            return true;
        }
        return QDialog::event(event);
    }
};

class CCommitTable : public QTableWidget {
public:
    int commits = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == CCommitEvent::kType) {
            ++commits;
            return true;
        }
        return QTableWidget::event(event);
    }
};

} // namespace

class EnterRouterTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        CEnterRouter::Install();
        window = new CRecordingWindow;
        CEnterRouter::EnableFor(window);
        auto* layout = new QVBoxLayout(window);
        first = new QLineEdit(window);
        second = new QLineEdit(window);
        table = new CCommitTable;
        table->setParent(window);
        cellEditor = new QLineEdit(table->viewport());
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(table);
        form_test::Show(window);
        first->setFocus();
    }
    void cleanup()
    {
        delete window;
        CEnterRouter::Install();
    }

    void WithoutSwitchesEnterTakesItsOrdinaryCourse()
    {
        QSignalSpy returns(first, &QLineEdit::returnPressed);
        form_test::PressEnter(first);
        QCOMPARE(returns.count(), 1);
        QVERIFY(window->fieldEvents.isEmpty());
    }

    void EnterToDialogSendsTheFieldToTheForm()
    {
        CEnterRouter::EnterToDialog = true;
        QSignalSpy returns(second, &QLineEdit::returnPressed);
        form_test::PressEnter(second);
        QCOMPARE(window->fieldEvents, QList<QWidget*> {second});
        QCOMPARE(returns.count(), 0);
        // A control that is no text box keeps its Enter.
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(window->fieldEvents.size(), 1);
    }

    void EnterAsTabMovesToTheNextField()
    {
        CEnterRouter::EnterAsTab = true;
        first->setFocus();
        form_test::PressEnter(first);
        QCOMPARE(window->focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(window->focusWidget(), first);
    }

    void EnterToListCommitsToTheOwnerOfTheTextBox()
    {
        CEnterRouter::EnterToList = true;
        CEnterRouter::EnterAsTab = true;
        CEnterRouter::EnterToDialog = true;
        // The editor over the cells belongs to the table, not to its viewport.
        form_test::PressEnter(cellEditor);
        QCOMPARE(table->commits, 1);
        // A text box of the window sends it to the window; any other control
        // gets it itself. Nothing else happens to the key.
        form_test::PressEnter(first);
        QCOMPARE(window->commits, 1);
        QTest::keyClick(table, Qt::Key_Enter);
        QCOMPARE(table->commits, 2);
        QVERIFY(window->fieldEvents.isEmpty());
        QCOMPARE(window->focusWidget(), first);
    }

    void WindowsWithoutRoutingKeepTheirEnter()
    {
        CEnterRouter::EnterToList = true;
        QDialog box;
        auto* edit = new QLineEdit(&box);
        QSignalSpy returns(edit, &QLineEdit::returnPressed);
        form_test::PressEnter(edit);
        QCOMPARE(returns.count(), 1);
    }

private:
    CRecordingWindow* window = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    CCommitTable* table = nullptr;
    QLineEdit* cellEditor = nullptr;
};

QTEST_MAIN(EnterRouterTest)
#include "EnterRouterTest.moc"
