// The editable grid: the in-place editor, Enter, the cell under the pointer.
#include "EnableEditListCtrl.h"
#include "EnterRouter.h"
#include "FormTestSupport.h"

#include "support/ScriptedDialog.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

using namespace form_test;

class EnableEditListCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        CEnterRouter::Install();
        window = new QDialog;
        CEnterRouter::EnableFor(window);
        grid = new CEnableEditListCtrl(dialog, window);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(grid);
        grid->AddColumn(QString(), 60);
        for (const char* head : {"A", "B", "C"})
            grid->AddColumn(QString::fromLatin1(head), 50);
        for (const char* label : {"r0", "r1", "r2"})
            grid->AppendRow(label);
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c < 4; ++c)
                grid->SetCellText(r, c, std::to_string(r * 10 + c));
        window->resize(320, 260);
        Show(window);
    }
    void cleanup() { delete window; }

    void TheGridIsEnterToListWhileItLives()
    {
        QVERIFY(CEnterRouter::EnterToList);
        delete window;
        window = nullptr;
        QVERIFY(!CEnterRouter::EnterToList);
    }

    void AClickOpensTheEditorOverTheCell()
    {
        grid->SetEditingEnabled(true);
        ClickCell(grid, 1, 2);
        QLineEdit* editor = grid->Editor();
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), QStringLiteral("101"));
        QCOMPARE(editor->text(), QStringLiteral("12"));
        QCOMPARE(editor->geometry(), grid->EditorRect(1, 2));
        // Within its row: the row below stays in sight.
        QCOMPARE(editor->geometry(), grid->visualRect(grid->model()->index(1, 2)));
        QVERIFY(editor->geometry().bottom() < grid->visualRect(grid->model()->index(2, 2)).top());
        QCOMPARE(window->focusWidget(), editor);
        QCOMPARE(grid->CurrentRow(), 1);
        QCOMPARE(grid->CurrentColumn(), 2);

        // Every change goes into the cell at once.
        QSignalSpy edited(grid, &CEnableEditListCtrl::CellEdited);
        Retype(editor, QStringLiteral("7"));
        QCOMPARE(Cell(grid, 1, 2), QStringLiteral("7"));
        Type(editor, QStringLiteral("节"));
        QCOMPARE(Cell(grid, 1, 2), QStringLiteral("7节"));
        QVERIFY(edited.count() >= 2);
        // A tab would break the line of the file the cell is written to.
        editor->selectAll();
        editor->insert(QStringLiteral("4\t5"));
        QCOMPARE(Cell(grid, 1, 2), QStringLiteral("7节"));

        // The label column can be edited too.
        ClickCell(grid, 2, 0);
        QCOMPARE(editor->text(), QStringLiteral("r2"));
        QCOMPARE(grid->CurrentColumn(), 0);
    }

    void EnterMovesTheEditorOnAndWraps()
    {
        grid->SetEditingEnabled(true);
        ClickCell(grid, 1, 2);
        struct Step {
            int row;
            int column;
        };
        const Step steps[] = {{1, 3}, {2, 1}, {2, 2}, {2, 3}, {0, 1}, {0, 2}};
        for (const Step& step : steps) {
            PressEnter(grid->Editor());
            QCOMPARE(grid->CurrentRow(), step.row);
            QCOMPARE(grid->CurrentColumn(), step.column);
            QCOMPARE(grid->Editor()->geometry(), grid->EditorRect(step.row, step.column));
            QCOMPARE(grid->Editor()->text(), Cell(grid, step.row, step.column));
            QCOMPARE(window->focusWidget(), grid->Editor());
        }
        // Typing after Enter edits the cell the editor moved to.
        Retype(grid->Editor(), QStringLiteral("x"));
        QCOMPARE(Cell(grid, 0, 2), QStringLiteral("x"));
        QCOMPARE(Cell(grid, 1, 2), QStringLiteral("12"));
    }

    void ClicksOutsideTheRowsCollapseTheEditor()
    {
        grid->SetEditingEnabled(true);
        ClickCell(grid, 0, 1);
        const QRect last = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
        QVERIFY(grid->Editor()->geometry().isEmpty());
        int row = 0, column = 0;
        QVERIFY(grid->GetCellAtCursor(row, column));
        QCOMPARE(row, -1);
        QCOMPARE(column, -1);

        // A click on the header opens nothing.
        QHeaderView* head = grid->horizontalHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionPosition(1) + 5, 5));
        QVERIFY(grid->Editor()->geometry().isEmpty());
    }

    void WithEditingOffClicksNeverShowTheEditor()
    {
        QSignalSpy doubles(grid, &CEnableEditListCtrl::DoubleClicked);
        ClickCell(grid, 1, 1);
        DoubleClickCell(grid, 2, 3);
        QVERIFY(!grid->Editor() || grid->Editor()->geometry().isEmpty());
        QCOMPARE(doubles.count(), 1);
        int row = -1, column = -1;
        grid->GetCellAtCursor(row, column);
        QCOMPARE(row, 2);
        QCOMPARE(column, 3);

        // The pointer moves on; beside the last column there is no column.
        const QRect cell = grid->visualRect(grid->model()->index(0, 3));
        MoveMouse(grid->viewport(), cell.center());
        grid->GetCellAtCursor(row, column);
        QCOMPARE(row, 0);
        QCOMPARE(column, 3);
        MoveMouse(grid->viewport(), QPoint(cell.right() + 10, cell.center().y()));
        grid->GetCellAtCursor(row, column);
        QCOMPARE(row, 0);
        QCOMPARE(column, -1);
    }

    // The current cell is drawn without a focus frame (the frame stayed
    // behind after scrolling): the grid's cells look the same with the
    // focus as without it, where a plain cell shows the frame.
    void TheCurrentCellHasNoFocusFrame()
    {
        grid->setFocus();
        grid->setCurrentCell(1, 2);
        const QModelIndex index = grid->model()->index(1, 2);
        const auto drawn = [&](QAbstractItemDelegate& delegate, bool focus) {
            QStyleOptionViewItem option;
            option.initFrom(grid->viewport());
            option.rect = QRect(QPoint(0, 0), grid->visualRect(index).size());
            option.widget = grid;
            option.state |= QStyle::State_Enabled | QStyle::State_Active;
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
            // The frame is drawn once the keyboard has moved the focus.
            if (focus)
                option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
            QImage image(option.rect.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            delegate.paint(&painter, option, index);
            return image;
        };
        QAbstractItemDelegate& own = *grid->itemDelegate();
        QVERIFY(!drawn(own, true).isNull());
        QCOMPARE(drawn(own, true), drawn(own, false));
        QStyledItemDelegate plain;
        QVERIFY(drawn(plain, true) != drawn(plain, false));
    }

    void TheGuideFollowsTheMouse()
    {
        const QPoint point(40, 30);
        MoveMouse(grid->viewport(), point);
        QVERIFY(grid->IsGuideShown());
        QCOMPARE(grid->Guide().topLeft(), QPoint(0, 14));
        QCOMPARE(grid->Guide().bottomRight(), point);
        // Small moves leave it; the button going up takes it away.
        MoveMouse(grid->viewport(), point + QPoint(2, 2));
        QCOMPARE(grid->Guide().bottomRight(), point);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, point);
        QVERIFY(!grid->IsGuideShown());
    }

    void CellsOfTheGrid()
    {
        QCOMPARE(grid->GetColumnCount(), 4);
        grid->SetCellText(5, 1, "nowhere");
        grid->SetCellText(0, 9, "nowhere");
        QCOMPARE(grid->GetRowCount(), 3);
        QCOMPARE(grid->GetCellText(5, 1), std::string());
        grid->AppendRow("new");
        QCOMPARE(grid->GetCellText(3, 0), std::string("new"));
        QCOMPARE(grid->GetCellText(3, 2), std::string());
        grid->SetDayCells("d");
        QCOMPARE(DayCells(grid, 3).mid(0, 3), QStringList({QStringLiteral("d"), QStringLiteral("d"), QStringLiteral("d")}));
        QCOMPARE(Cell(grid, 3, 0), QStringLiteral("new"));
        grid->RemoveAllRows();
        QCOMPARE(grid->GetRowCount(), 0);
        // Enter with no cell opened goes nowhere.
        grid->SetEditingEnabled(true);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->CurrentRow(), -1);
    }

private:
    CScriptedDialog dialog;
    QDialog* window = nullptr;
    CEnableEditListCtrl* grid = nullptr;
};

QTEST_MAIN(EnableEditListCtrlTest)
#include "EnableEditListCtrlTest.moc"
