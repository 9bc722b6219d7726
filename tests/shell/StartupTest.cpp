// Start-up: the command line of wug, the window built on the data folder
// given, the about box.
#include "ShellTestSupport.h"

#include "AboutDlg.h"
#include "CommandIds.h"
#include "MainFrm.h"
#include "MessageDialog.h"
#include "WugApp.h"
#include "wugView.h"

#include "foundation/DataFolder.h"
#include "timetable/Course.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <QTest>

using namespace shell_test;

// QtTest runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class CStartupTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void windowReadsTheDataFolderGiven();
    void menuIconsAreThoseOfTheIconStrip_data();
    void menuIconsAreThoseOfTheIconStrip();
    void aboutBoxNamesProgramAndVersion();
    void helpNeedsNoDisplay_data();
    void helpNeedsNoDisplay();
    void platformDialogsSpeakChinese();
    void damagedFileAnswersStandInOrder();
    void saveQuestionAfterUnfinishedRunOffersNo();
    void interfaceFaceIsAChineseSans_data();
    void interfaceFaceIsAChineseSans();
};

// Each list begins with the program's name, as argv does. In the rows with accepted false, the
// columns after it are not compared, so their values there carry no demand.
void CStartupTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("help");
    QTest::addColumn<int>("timeLimit");
    // Taken from a default SShellServices, so the rows follow when the standard limit changes.
    const int standard = SShellServices().timeLimitSeconds;
    QTest::newRow("nothing") << QStringList {"wug"} << true << QString() << false << standard;
    QTest::newRow("data folder") << QStringList {"wug", "--data", "/srv/school"} << true
                                 << "/srv/school" << false << standard;
    QTest::newRow("help") << QStringList {"wug", "--help"} << true << QString() << true
                          << standard;
    QTest::newRow("data without folder") << QStringList {"wug", "--data"} << false << QString()
                                         << false << standard;
    QTest::newRow("unknown option") << QStringList {"wug", "--fast"} << false << QString()
                                    << false << standard;
    QTest::newRow("folder given plainly") << QStringList {"wug", "/srv/school"} << true
                                          << "/srv/school" << false << standard;
    QTest::newRow("two folders") << QStringList {"wug", "/srv/a", "/srv/b"} << false
                                 << "/srv/a" << false << standard;
    QTest::newRow("time limit") << QStringList {"wug", "--time-limit", "45", "--data", "d"}
                                << true << "d" << false << 45;
    // Zero is a valid value that has to come through as 0, not be replaced by the standard limit.
    QTest::newRow("no time limit") << QStringList {"wug", "--time-limit", "0"} << true
                                   << QString() << false << 0;
    // This row and the next fix the bound as inclusive: kMaxTimeLimitSeconds itself passes, one
    // second more is refused.
    QTest::newRow("longest time limit")
        << QStringList {"wug", "--time-limit", QString::number(CMainFrame::kMaxTimeLimitSeconds)}
        << true << QString() << false << CMainFrame::kMaxTimeLimitSeconds;
    QTest::newRow("time limit too long")
        << QStringList {"wug", "--time-limit",
                        QString::number(CMainFrame::kMaxTimeLimitSeconds + 1)}
        << false << QString() << false << standard;
    QTest::newRow("negative time limit") << QStringList {"wug", "--time-limit", "-1"} << false
                                         << QString() << false << standard;
    QTest::newRow("time limit not a number") << QStringList {"wug", "--time-limit", "2m"}
                                             << false << QString() << false << standard;
    QTest::newRow("time limit without seconds") << QStringList {"wug", "--time-limit"} << false
                                                << QString() << false << standard;
}

void CStartupTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, dataDir);
    QFETCH(bool, help);
    QFETCH(int, timeLimit);
    CWugApp::SOptions options;
    QString error;
    QCOMPARE(CWugApp::ParseArguments(arguments, options, error), accepted);
    // An error text has to be there exactly when the arguments are refused: a refusal without a
    // message fails, and so does a message beside an accepted line.
    QCOMPARE(error.isEmpty(), accepted);
    if (!accepted)
        return;
    QCOMPARE(options.dataDir, dataDir);
    QCOMPARE(options.help, help);
    QCOMPARE(options.timeLimitSeconds, timeLimit);
}

// The order of the locals matters: the timetable is generated before the frame is built on the
// folder, and on the way out the frame goes first, then the dialog it points to, then the folder.
void CStartupTest::windowReadsTheDataFolderGiven()
{
    CShellFolder school("school");
    school.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    // The data folder's path ends in one character more than absolutePath() gives, its closing
    // separator, so that is cut off before comparing.
    QCOMPARE(QString::fromStdString(CDataFolder::Get()).chopped(1),
             QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath());
    // Every class of the school's grades is offered.
    frame.OnFrameMode(2, 2);
    frame.OnGradeChosen(4);
    QVERIFY(frame.ClassList()->count() > 1);
    frame.OnGradeChosen(0);
    QCOMPARE(frame.View()->PageCount(), frame.View()->Course().GetCount());
    // Nothing may have been reported through the dialog while the window was built and the grades
    // were switched.
    QVERIFY(dialog.Reports().empty());
    // The title names the school's folder.
    const QString folder = QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    QCOMPARE(frame.windowTitle(), QStringLiteral("%1 (%2) - wug").arg(QFileInfo(folder).fileName(), folder));
}

// The ids are written as plain numbers, so a command whose number changes is noticed here. Each
// row is named by its id, which shows in the output of a failing test.
void CStartupTest::menuIconsAreThoseOfTheIconStrip_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("icon");
    for (const int id : {32780, 32782, 32815, 57607, 32784, 32783, 57609, 32772, 32773, 32774,
                         32771, 57665, 32777, 32775, 32779, 32778, 57606})
        QTest::newRow(qPrintable(QString::number(id))) << id << true;
    QTest::newRow("about") << 32817 << false;
    QTest::newRow("toolbar") << 59392 << false;
    QTest::newRow("status bar") << 59393 << false;
}

void CStartupTest::menuIconsAreThoseOfTheIconStrip()
{
    QFETCH(int, id);
    QFETCH(bool, icon);
    CShellFolder folder;
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    QAction* action = frame.Action(id);
    QVERIFY(action);
    // Both conditions are needed for an icon: an action that has one but hides it in menus counts
    // as having none. The rows with false pass if either condition is missing.
    QCOMPARE(action->isIconVisibleInMenu() && !action->icon().isNull(), icon);
    if (icon)
        QVERIFY(!action->icon().pixmap(QSize(18, 16)).isNull());
}

void CStartupTest::aboutBoxNamesProgramAndVersion()
{
    CAboutDlg about;
    QStringList texts;
    // All labels are searched together, so the test does not depend on which label carries the
    // version. The box is built but not shown.
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.join(' ').contains(QStringLiteral("wug 1.0")));
    QCOMPARE(about.windowTitle(), QStringLiteral("关于 wug"));
}

void CStartupTest::helpNeedsNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")};
    // Here --help's short form follows an option that takes a value, so parsing has to go on past
    // "x" to find it.
    QTest::newRow("-h after --data") << QStringList {QStringLiteral("--data"), QStringLiteral("x"),
                                                     QStringLiteral("-h")};
}

// Runs the built program as a separate process, since this one already has its own QApplication. A
// program that sets up a GUI application before it looks for the help option would abort here for
// want of a display.
void CStartupTest::helpNeedsNoDisplay()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: if the tests are run with a platform such as offscreen, the child
    // would inherit it and start without a display after all.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WUG_PATH), arguments);
    QVERIFY(process.waitForFinished(30000));
    // The exit status is checked first, because exitCode() is only valid after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY(out.startsWith(QStringLiteral("用法: wug")));
    for (const char* option : {"--data", "--time-limit", "--screenshots"})
        QVERIFY2(out.contains(QString::fromLatin1(option)), option);
}

// translate() gives back the source text when no translator knows it, so a result that differs
// from the English shows that a translation is loaded. The loading therefore has to come before
// the comparisons.
void CStartupTest::platformDialogsSpeakChinese()
{
    // scripts/setup.sh installs qt6-translations-l10n: without it the
    // platform dialogs would speak English, which is the fault itself.
    QVERIFY2(CWugApp::LoadTranslations(*QCoreApplication::instance()),
             "Qt's Chinese translations (qt6-translations-l10n) are not installed");
    // The buttons of the message boxes.
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "&Yes") != QStringLiteral("&Yes"));
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QStringLiteral("Cancel"));
}

namespace {

// Looks at the next message box once it is up and presses the button
// `press` chooses from its buttons, left to right.
void AnswerBox(std::function<QAbstractButton*(QMessageBox&, QList<QAbstractButton*>)> press,
               int tries = 200)
{
    // Has to be called before the question is asked: the ask blocks in the box's own event loop,
    // and this timer fires inside it. `press` is copied into the timer, but what it captures by
    // reference must live until the box is answered.
    QTimer::singleShot(10, [press, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // With 200 tries at 10 ms each, the search ends after about two seconds; then nothing
            // is pressed.
            if (tries > 0)
                AnswerBox(press, tries - 1);
            return;
        }
        QList<QAbstractButton*> buttons = box->buttons();
        // buttons() does not promise the order on the screen, so the buttons are sorted by the
        // global x of their left edge.
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        // Without a chosen button the box is rejected, so that the blocked caller returns and the
        // test fails on its comparison instead of hanging.
        if (QAbstractButton* button = press(*box, buttons))
            button->click();
        else
            box->reject();
    });
}

} // namespace

// The first round reads the captions from left to right and presses the middle button, which has
// to give Retry. The second presses the button that Escape stands for, which has to give Abort.
// With other than three buttons the box is rejected.
void CStartupTest::damagedFileAnswersStandInOrder()
{
    CMessageDialog dialog;
    QStringList texts;
    AnswerBox([&texts](QMessageBox&, QList<QAbstractButton*> buttons) {
        for (QAbstractButton* button : buttons)
            texts << button->text();
        return buttons.size() == 3 ? buttons[1] : nullptr;
    });
    QCOMPARE(dialog.AskDamaged("文件(x)可能被破坏"), EDamageAnswer::Retry);
    QCOMPARE(texts, (QStringList {QStringLiteral("终止"), QStringLiteral("重试"),
                                  QStringLiteral("忽略")}));
    AnswerBox([](QMessageBox& box, QList<QAbstractButton*>) { return box.escapeButton(); });
    QCOMPARE(dialog.AskDamaged("文件(x)可能被破坏"), EDamageAnswer::Abort);
}

void CStartupTest::saveQuestionAfterUnfinishedRunOffersNo()
{
    CMessageDialog dialog;
    // Enter on the box takes its default button.
    for (const bool finished : {true, false}) {
        // Set anew on each pass, since one call answers one box. With finished true the default
        // button has to give yes, with false it has to give no, so the answer equals `finished`
        // both times.
        AnswerBox([](QMessageBox& box, QList<QAbstractButton*>) { return box.defaultButton(); });
        const bool yes = finished ? dialog.AskYesNo("是否存盘") : dialog.AskYesNoDefaultNo("是否存盘");
        QCOMPARE(yes, finished);
    }
}

void CStartupTest::interfaceFaceIsAChineseSans_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("face");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString ming = QStringLiteral("AR PL UMing CN");
    // Noto stands third in the list, after a WenQuanYi face, and still has to win: the choice goes
    // by preference, not by the order of the installed fonts.
    QTest::newRow("Noto first") << QStringList {kai, QStringLiteral("WenQuanYi Micro Hei"),
                                                QStringLiteral("Noto Sans CJK SC"), ming}
                                << QStringLiteral("Noto Sans CJK SC");
    QTest::newRow("WenQuanYi without Noto")
        << QStringList {kai, ming, QStringLiteral("WenQuanYi Zen Hei")} << QStringLiteral("WenQuanYi Zen Hei");
    // Never the brush face of the pages: the system's default then.
    QTest::newRow("only the pages' faces") << QStringList {kai, ming, QStringLiteral("DejaVu Sans")}
                                           << QString();
}

// The installed faces are passed in, so the result does not depend on the fonts of the machine
// that runs the test.
void CStartupTest::interfaceFaceIsAChineseSans()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, face);
    QCOMPARE(CWugApp::InterfaceFamily(installed), face);
}

// Writes a main() that creates the application object before the tests run; the windows and
// message boxes here need it. The .moc include after it brings in the meta-object code for a
// Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(CStartupTest)
#include "StartupTest.moc"
