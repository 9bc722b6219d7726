// Defaults that keep the clerk's work: the questions before edits are
// thrown away offer No, closing during a run asks, and the file dialogs
// offer the school's folder and a name that says what is written.
#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "ExcelExport.h"
#include "ExportNames.h"
#include "MainFrm.h"
#include "MaintenanceForm.h"
#include "MessageDialog.h"
#include "wugView.h"

#include "foundation/DataFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace shell_test;

namespace {

// A form whose content is a text the test edits.
class CEditedForm : public CMaintenanceForm {
public:
    explicit CEditedForm(IUserDialog& dialog)
        : CMaintenanceForm(dialog, nullptr)
    {
        MarkSaved();
    }
    QString content = QStringLiteral("读入的");
    bool MaySwitch() const { return MayDiscardEdits(HasUnsavedEdits()); }

protected:
    QString ContentSnapshot() const override { return content; }
};

// What the next message box offered, once it is up: its text and whether
// its default button is No; then Enter is pressed on it.
struct SOffered {
    QString text;
    bool noFirst = false;
    bool seen = false;
};

void PressEnterOnNextBox(SOffered& offered, int tries = 300)
{
    QTimer::singleShot(10, [&offered, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (tries > 0)
                PressEnterOnNextBox(offered, tries - 1);
            return;
        }
        offered.seen = true;
        offered.text = box->text();
        offered.noFirst = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// Notes whether each yes/no question offered No first.
class CNoteOffer : public CScriptedDialog {
public:
    std::vector<bool> noFirst;
    bool AskYesNo(const std::string& text) override
    {
        noFirst.push_back(false);
        return CScriptedDialog::AskYesNo(text);
    }
    bool AskYesNoDefaultNo(const std::string& text) override
    {
        noFirst.push_back(true);
        return CScriptedDialog::AskYesNo(text);
    }
};

} // namespace

class CDefaultsTest : public QObject {
    Q_OBJECT

private slots:
    void enterKeepsTheEditsOfAForm();
    void closingDuringARunOffersNo();
    void schoolNameAndFolder_data();
    void schoolNameAndFolder();
    void exportsOfferTheSchoolAndWhatIsShown();
};

void CDefaultsTest::enterKeepsTheEditsOfAForm()
{
    CMessageDialog messages;
    CEditedForm form(messages);
    form.show();
    form.content = QStringLiteral("改过的");

    // "退出" (Escape, the close button): Enter answers No, the form stays.
    SOffered offered;
    PressEnterOnNextBox(offered);
    form.reject();
    QVERIFY(offered.seen);
    QCOMPARE(offered.text, QString::fromUtf8(CMaintenanceForm::kDiscardQuestion));
    QVERIFY(offered.noFirst);
    QVERIFY(!form.IsClosed());
    QVERIFY(form.isVisible());

    // Showing other data in the form: the same.
    offered = {};
    PressEnterOnNextBox(offered);
    QVERIFY(!form.MaySwitch());
    QVERIFY(offered.seen);
    QCOMPARE(offered.text, QString::fromUtf8(CMaintenanceForm::kSwitchQuestion));
    QVERIFY(offered.noFirst);
}

void CDefaultsTest::closingDuringARunOffersNo()
{
    CShellFolder folder;
    folder.Generate();
    CNoteOffer dialog;
    CMainFrame frame(Services(dialog, 2));
    ShowAndWait(frame);
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForLines(*frame.View(), 5));
    dialog.QueueYesNo(false);
    QVERIFY(!frame.close());
    QVERIFY(frame.View()->IsRunning());
    QCOMPARE(dialog.YesNoQuestions(), std::vector<std::string> {CMainFrame::kCloseDuringRunQuestion});
    QCOMPARE(dialog.noFirst, std::vector<bool> {true});
    dialog.QueueYesNo(true);
    QVERIFY(frame.close());
    QVERIFY(!frame.View()->IsRunning());
}

void CDefaultsTest::schoolNameAndFolder_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("folder");
    QTest::newRow("database in the school's folder")
        << "/home/教务处/四二中学/database" << "四二中学" << "/home/教务处/四二中学";
    QTest::newRow("a data folder of its own name")
        << "/home/教务处/四二中学数据" << "四二中学数据" << "/home/教务处/四二中学数据";
    QTest::newRow("trailing separator") << "/srv/一中/database/" << "一中" << "/srv/一中";
}

void CDefaultsTest::schoolNameAndFolder()
{
    QFETCH(QString, data);
    QFETCH(QString, school);
    QFETCH(QString, folder);
    QCOMPARE(wug::exportnames::SchoolName(data), school);
    QCOMPARE(wug::exportnames::SchoolFolder(data), folder);
    QCOMPARE(wug::exportnames::Suggested(data, QStringLiteral("初一(1)班"), QStringLiteral("pdf")),
             folder + QStringLiteral("/") + school + QStringLiteral("-初一(1)班.pdf"));
}

void CDefaultsTest::exportsOfferTheSchoolAndWhatIsShown()
{
    // The small example as 四二中学, its data in 四二中学/database.
    CShellFolder example;
    example.Generate();
    QTemporaryDir root;
    const QString school = root.filePath(QStringLiteral("四二中学"));
    const QString data = school + QStringLiteral("/database");
    QVERIFY(QDir().mkpath(data));
    for (const QString& name : QDir(example.PathOf({})).entryList(QDir::Files))
        QVERIFY(QFile::copy(example.PathOf(name), data + QLatin1Char('/') + name));
    CDataFolder::Set(data.toStdString());

    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    const auto offered = [&](const char* what, const char* extension) {
        return school + QStringLiteral("/四二中学-") + QString::fromUtf8(what) + QLatin1Char('.')
            + QString::fromUtf8(extension);
    };

    view.OnQueryClass();
    view.OnViewMode(EViewMode::Class, QStringLiteral("1,1"));
    QCOMPARE(view.SuggestedPdfPath(), offered("初一(1)班", "pdf"));
    QCOMPARE(CExcelExport::SuggestedPath(view), offered("初一(1)班", "xlsx"));
    view.OnViewMode(EViewMode::GradeClasses, 1);
    QCOMPARE(view.SuggestedPdfPath(), offered("初一", "pdf"));
    view.OnViewMode(EViewMode::AllClasses, 0);
    QCOMPARE(CExcelExport::SuggestedPath(view), offered("全校", "xlsx"));
    view.OnQueryTeacher();
    view.OnViewMode(EViewMode::AllTeachers, 0);
    QCOMPARE(view.SuggestedPdfPath(), offered("全校教师", "pdf"));
    view.OnViewMode(EViewMode::Log, {});
    QCOMPARE(view.SuggestedPdfPath(), offered("排课记录", "pdf"));
    CDataFolder::Set(example.PathOf({}).toStdString());
}

QTEST_MAIN(CDefaultsTest)
#include "DefaultsTest.moc"
