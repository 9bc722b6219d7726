// Opening a school from the desktop: the start page, the example, a new
// school, a folder that lacks files, the recent schools, another school
// from the menu, and a run refused on a damaged file.
#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "MainFrm.h"
#include "RecentSchools.h"
#include "RunController.h"
#include "SchoolDataTransfer.h"
#include "SchoolWindows.h"
#include "StartPage.h"
#include "WorkbookReader.h"
#include "wugView.h"

#include "MessageDialog.h"
#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/SilentDialog.h"
#include "timetable/SchoolFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace shell_test;

namespace {

// The folders and the new school's form answered by script: each pick
// takes the next folder queued, an empty one cancels.
struct SScriptedChoices {
    QStringList folders;
    QStringList suggestions; // what each pick offered
    QString newFolder;
    SClassCounts newClasses;

    SSchoolChoices Choices()
    {
        SSchoolChoices choices;
        choices.pickFolder = [this](QWidget*, const QString&, const QString& suggested) {
            suggestions.append(suggested);
            return folders.isEmpty() ? QString() : folders.takeFirst();
        };
        choices.newSchool = [this](QWidget*, QString& folder, SClassCounts& classes) {
            folder = newFolder;
            classes = newClasses;
            return !newFolder.isEmpty();
        };
        return choices;
    }
};

QString Joined(const std::vector<std::string>& texts)
{
    QString all;
    for (const std::string& text : texts)
        all += QString::fromStdString(text) + QStringLiteral(" | ");
    return all;
}

} // namespace

class CSchoolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startPageWithoutASchool();
    void exampleIsCopiedAndOpened();
    void folderLackingFilesIsOfferedTheirCreation();
    void emptyFolderIsOfferedItsFilesYesFirst();
    void enterThroughTheQuestionsKeepsTheTimetable();
    void newSchoolIsWrittenAndOpened();
    void anotherSchoolFromTheMenuReadsItsOwnFiles();
    void lastSchoolOpensAtStartAndAGoneOneLeavesTheList();
    void damagedTeacherFileRefusesTheRun();
    void workbookImportChangesTheSchoolOrNothing();
    void whatAFormStoredIsReadAfresh();

private:
    SShellServices Services() { return shell_test::Services(m_dialog); }
    std::unique_ptr<CSchoolWindows> Windows()
    {
        return std::make_unique<CSchoolWindows>(Services(), *m_pSettings, m_choices.Choices());
    }

    std::unique_ptr<QTemporaryDir> m_pHome;
    std::unique_ptr<QSettings> m_pSettings;
    CScriptedDialog m_dialog;
    SScriptedChoices m_choices;
};

void CSchoolWindowsTest::init()
{
    m_pHome = std::make_unique<QTemporaryDir>();
    m_pSettings = std::make_unique<QSettings>(m_pHome->filePath(QStringLiteral("wug.conf")),
                                              QSettings::IniFormat);
    m_dialog.Clear();
    m_choices = {};
}

void CSchoolWindowsTest::cleanup()
{
    m_pSettings.reset();
    m_pHome.reset();
}

void CSchoolWindowsTest::startPageWithoutASchool()
{
    // One recent school still there, one gone.
    CShellFolder kept("small");
    const QString keptFolder = QFileInfo(kept.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    CRecentSchools recent(*m_pSettings);
    recent.Add(keptFolder);
    recent.Add(m_pHome->filePath(QStringLiteral("gone")));
    // Started with the gone one as the last school: the start page, not an error.
    auto windows = Windows();
    windows->Start({});
    QVERIFY(!windows->Frame());
    CStartPage* page = windows->StartPage();
    QVERIFY(page && page->isVisible());
    QVERIFY(m_dialog.Silent());
    QCOMPARE(page->OpenButton()->text(), QStringLiteral("打开学校…"));
    QCOMPARE(page->NewButton()->text(), QStringLiteral("新建学校…"));
    QCOMPARE(page->ExampleButton()->text(), QStringLiteral("打开示例学校"));
    QCOMPARE(page->RecentButtons().size(), 1);
    QCOMPARE(page->RecentButtons()[0]->text(), QDir::toNativeSeparators(keptFolder));
    // No text of the window tells the clerk about a command-line option.
    for (const QWidget* child : page->findChildren<QWidget*>())
        if (const auto* button = qobject_cast<const QPushButton*>(child))
            QVERIFY(!button->text().contains(QStringLiteral("--")));

    // A recent school is opened by its button.
    QTest::mouseClick(page->RecentButtons()[0], Qt::LeftButton);
    QVERIFY(windows->Frame());
    QCOMPARE(QDir(QString::fromStdString(CDataFolder::Get())).absolutePath(), keptFolder);
    QTRY_VERIFY(!windows->StartPage());
}

void CSchoolWindowsTest::exampleIsCopiedAndOpened()
{
    auto windows = Windows();
    windows->Start({});
    const QString target = m_pHome->filePath(QStringLiteral("课程表/示例学校"));
    m_choices.folders = {target};
    QTest::mouseClick(windows->StartPage()->ExampleButton(), Qt::LeftButton);
    QVERIFY2(windows->Frame(), qPrintable(Joined(m_dialog.Reports())));
    // The folder offered first is the usual one under the home folder.
    QCOMPARE(m_choices.suggestions, QStringList {QDir::homePath() + QStringLiteral("/课程表/示例学校")});
    // Every file of the bundled example, byte for byte, and an empty
    // timetable: the window opens without a word.
    const QDir source(QStringLiteral(WUG_EXAMPLES_DIR "/school/database"));
    for (const char* name : CSchoolFolder::DataFiles()) {
        QFile copy(QDir(target).filePath(QString::fromLatin1(name)));
        QFile original(source.filePath(QString::fromLatin1(name)));
        QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
    }
    QVERIFY(QFileInfo::exists(QDir(target).filePath(QStringLiteral("COURSE.txt"))));
    QVERIFY2(m_dialog.Silent(), qPrintable(Joined(m_dialog.Reports())));
    QVERIFY(windows->Frame()->windowTitle().contains(QDir::toNativeSeparators(target)));
    QCOMPARE(CRecentSchools(*m_pSettings).Last(), QDir::cleanPath(target));
    QVERIFY(windows->Frame()->GradeList()->count() > 1);
    // Not timetabled yet: the status bar tells how to start.
    QCOMPARE(windows->Frame()->NotePane()->text(), QStringLiteral("还没有课程表: 请选\"生成课程表\"排课"));

    // Asked again for the example, the copy there is opened, not replaced.
    QFile::remove(QDir(target).filePath(QStringLiteral("KSWH.txt")));
    QFile teachers(QDir(target).filePath(QStringLiteral("JSDAWH.txt")));
    QVERIFY(teachers.open(QIODevice::Append));
    teachers.write("\t999\t\xB2\xE2\xCA\xD4\t1990\t\xC4\xD0\t\r\n"); // a line of the clerk's
    teachers.close();
    const QByteArray edited = [&] {
        QFile f(QDir(target).filePath(QStringLiteral("JSDAWH.txt")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    m_choices.folders = {target};
    m_dialog.QueueYesNo(true); // open the school there
    m_dialog.QueueYesNo(true); // create the missing KSWH.txt
    windows->Frame()->Action(wug::cmd::kOpenExample)->trigger();
    QCOMPARE(m_dialog.YesNoQuestions().size(), std::size_t(2));
    QFile again(QDir(target).filePath(QStringLiteral("JSDAWH.txt")));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), edited);
}

void CSchoolWindowsTest::folderLackingFilesIsOfferedTheirCreation()
{
    CShellFolder school("small");
    const QString folder = QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    const QStringList gone {QStringLiteral("KSWH.txt"), QStringLiteral("XBYS.txt"),
                            QStringLiteral("QTYS.txt")};
    for (const QString& name : gone)
        QVERIFY(QFile::remove(school.PathOf(name)));
    const QByteArray teachers = school.Read(QStringLiteral("JSDAWH.txt"));

    // Declined: the start page stays and nothing is written.
    auto windows = Windows();
    m_dialog.QueueYesNo(false);
    windows->Start(folder);
    QVERIFY(!windows->Frame());
    QVERIFY(windows->StartPage() && windows->StartPage()->isVisible());
    QCOMPARE(m_dialog.YesNoQuestions().size(), std::size_t(1));
    const QString question = QString::fromStdString(m_dialog.YesNoQuestions().front());
    for (const QString& name : gone)
        QVERIFY2(question.contains(name), qPrintable(question));
    QVERIFY(!question.contains(QStringLiteral("JSDAWH.txt")));
    QVERIFY(!question.contains(QStringLiteral("--data")));
    QVERIFY(m_dialog.Reports().empty());
    // The school's other files are there: the missing ones were lost, and
    // made empty they would stand for what the clerk had. No is offered
    // first, and what each new file would hold is said.
    QCOMPARE(m_dialog.DefaultNoQuestions().size(), std::size_t(1));
    QVERIFY2(question.contains(QStringLiteral("KSWH.txt: 每门课的课时数都是0, 填好之前不能排课")),
             qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("XBYS.txt: 男女教师在每一节都可以上课, 约束级别为0")),
             qPrintable(question));
    for (const QString& name : gone)
        QVERIFY(!school.Exists(name));

    // Accepted: the files made empty in the forms' layout, the others as
    // they were, and the window opens without another message.
    m_dialog.Clear();
    m_dialog.QueueYesNo(true);
    QVERIFY(windows->Open(folder));
    QVERIFY(windows->Frame());
    QCOMPARE(m_dialog.YesNoQuestions().size(), std::size_t(1));
    QVERIFY2(m_dialog.Reports().empty(), qPrintable(Joined(m_dialog.Reports())));
    for (const QString& name : gone)
        QCOMPARE(school.Read(name),
                 QByteArray::fromStdString(CGbkCodec::GbkForm(CSchoolFolder::InitialText(
                                               name.toStdString(), {}, CSchoolFolder::EContent::Empty)))
                     .replace("\n", "\r\n"));
    QCOMPARE(school.Read(QStringLiteral("JSDAWH.txt")), teachers);
}

void CSchoolWindowsTest::emptyFolderIsOfferedItsFilesYesFirst()
{
    // A folder with no file of a school: making the files is starting one.
    const QString folder = m_pHome->filePath(QStringLiteral("空文件夹"));
    QVERIFY(QDir().mkpath(folder));
    auto windows = Windows();
    m_dialog.QueueYesNo(true);
    windows->Start(folder);
    QVERIFY(windows->Frame());
    QCOMPARE(m_dialog.YesNoQuestions().size(), std::size_t(1));
    QVERIFY(m_dialog.DefaultNoQuestions().empty());
    QVERIFY(CSchoolFolder::MissingFiles(folder.toStdString()).empty());

    // Its timetable alone makes it a school: the files it lacks were lost.
    for (const char* name : CSchoolFolder::DataFiles())
        QVERIFY(QFile::remove(QDir(folder).filePath(QString::fromLatin1(name))));
    m_dialog.Clear();
    QVERIFY(!windows->Open(folder));
    QCOMPARE(m_dialog.DefaultNoQuestions().size(), std::size_t(1));
    QVERIFY(CSchoolFolder::MissingFiles(folder.toStdString()).size() == CSchoolFolder::kDataFileCount);
}

void CSchoolWindowsTest::enterThroughTheQuestionsKeepsTheTimetable()
{
    // A timetabled school whose lesson counts were deleted.
    CShellFolder school("small");
    school.Generate();
    const QString folder = QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    const QByteArray timetable = school.Read(QStringLiteral("COURSE.txt"));
    const QByteArray lessons = school.Read(QStringLiteral("KSWH.txt"));
    QVERIFY(QFile::remove(school.PathOf(QStringLiteral("KSWH.txt"))));

    // The program's own message boxes, each answered by Enter.
    CMessageDialog messages;
    const SShellServices services = shell_test::Services(messages, 2);
    CSchoolWindows windows(services, *m_pSettings, m_choices.Choices(), &messages);
    CEnterOnEveryBox enter;
    windows.Start(folder);
    QVERIFY(!enter.stuck);
    QCOMPARE(enter.texts.size(), 1);
    QVERIFY2(enter.texts[0].contains(QStringLiteral("缺少下列数据文件"))
                 && enter.texts[0].contains(QStringLiteral("KSWH.txt")),
             qPrintable(enter.texts[0]));
    // 否: the school is not opened, and no empty lesson counts are made.
    QVERIFY(!windows.Frame());
    QVERIFY(!school.Exists(QStringLiteral("KSWH.txt")));
    QCOMPARE(school.Read(QStringLiteral("COURSE.txt")), timetable);

    // The clerk answers 是 after all: the lesson counts are made empty.
    // A run then refuses to start (every lesson count 0 against the
    // assignments), asks nothing and keeps the timetable.
    CSilentDialog quiet;
    QVERIFY(CSchoolFolder::CreateEmptyFiles(quiet, folder.toStdString(), {"KSWH.txt"}));
    QVERIFY(windows.Open(folder));
    CMainFrame& frame = *windows.Frame();
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForRunEnd(view));
    QVERIFY(!enter.stuck);
    QCOMPARE(enter.texts.size(), 1);
    QVERIFY(view.LastRun().refused);
    QVERIFY(!view.LastRun().saved);
    QCOMPARE(school.Read(QStringLiteral("COURSE.txt")), timetable);
    Q_UNUSED(lessons);
}

void CSchoolWindowsTest::newSchoolIsWrittenAndOpened()
{
    auto windows = Windows();
    windows->Start({});
    const QString folder = m_pHome->filePath(QStringLiteral("学校/二中"));
    m_choices.newFolder = folder;
    m_choices.newClasses.counts = {3, 3, 2, 4, 5, 6};
    m_choices.newClasses.liberalArts5 = "4,5";
    m_choices.newClasses.liberalArts6 = "6";
    QTest::mouseClick(windows->StartPage()->NewButton(), Qt::LeftButton);
    QVERIFY2(windows->Frame(), qPrintable(Joined(m_dialog.Reports())));
    QVERIFY2(m_dialog.Silent(), qPrintable(Joined(m_dialog.Reports())));
    QVERIFY(CSchoolFolder::MissingFiles(folder.toStdString()).empty());
    // The grades and their classes are those asked for.
    CMainFrame& frame = *windows->Frame();
    QCOMPARE(frame.GradeList()->count(), 7); // 全校 and six grades
    frame.OnFrameMode(2, 2);
    frame.OnGradeChosen(6);
    QCOMPARE(frame.ClassList()->count(), 6);

    // A folder that holds a school already is never written over.
    const QByteArray classes = [&] {
        QFile f(QDir(folder).filePath(QStringLiteral("BJSWH.txt")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    m_choices.newClasses.counts = {1, 1, 1, 1, 1, 1};
    m_dialog.Clear();
    frame.Action(wug::cmd::kNewSchool)->trigger();
    QCOMPARE(m_dialog.Reports().size(), std::size_t(1));
    QFile after(QDir(folder).filePath(QStringLiteral("BJSWH.txt")));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), classes);
    QCOMPARE(windows->Frame(), &frame);
}

void CSchoolWindowsTest::anotherSchoolFromTheMenuReadsItsOwnFiles()
{
    CShellFolder small("small");
    const QString smallFolder = QFileInfo(small.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    CShellFolder big("school");
    const QString bigFolder = QFileInfo(big.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();

    auto windows = Windows();
    windows->Start(smallFolder);
    QPointer<CMainFrame> first = windows->Frame();
    QVERIFY(first);
    const int smallTeachers = first->TeacherList()->count();

    // Off while a run goes.
    first->OnRunningChanged(true);
    QVERIFY(!first->Action(wug::cmd::kOpenSchool)->isEnabled());
    QVERIFY(!first->Action(wug::cmd::kNewSchool)->isEnabled());
    QVERIFY(!first->Action(wug::cmd::kRecentSchool1)->isEnabled());
    first->OnRunningChanged(false);

    // Picked as the folder above its "database" folder.
    const QString above = m_pHome->filePath(QStringLiteral("一中"));
    const QString inner = above + QStringLiteral("/database");
    QVERIFY(CSchoolFolder::CopySchool(m_dialog, bigFolder.toStdString(), inner.toStdString()));
    m_choices.folders = {above};
    first->Action(wug::cmd::kOpenSchool)->trigger();
    QVERIFY(windows->Frame() && windows->Frame() != first.data());
    QTRY_VERIFY(!first); // the old window and its tables are gone
    QVERIFY(windows->Frame()->TeacherList()->count() > smallTeachers);
    QCOMPARE(QDir(QString::fromStdString(CDataFolder::Get())).absolutePath(), inner);

    // The recent schools of the first menu, newest first.
    QAction* newest = windows->Frame()->Action(wug::cmd::kRecentSchool1);
    QAction* older = windows->Frame()->Action(wug::cmd::kRecentSchool1 + 1);
    QVERIFY(newest->isVisible() && older->isVisible());
    QVERIFY(newest->text().endsWith(QDir::toNativeSeparators(inner)));
    QVERIFY(older->text().endsWith(QDir::toNativeSeparators(smallFolder)));
    QVERIFY(!windows->Frame()->Action(wug::cmd::kRecentSchool1 + 2)->isVisible());
    older->trigger();
    QCOMPARE(windows->Frame()->TeacherList()->count(), smallTeachers);
    QVERIFY(m_dialog.Silent());
}

void CSchoolWindowsTest::lastSchoolOpensAtStartAndAGoneOneLeavesTheList()
{
    CRecentSchools recent(*m_pSettings);
    for (int i = 1; i <= 6; ++i)
        recent.Add(m_pHome->filePath(QStringLiteral("s%1").arg(i)));
    QCOMPARE(recent.List().size(), CRecentSchools::kMaxCount);
    QCOMPARE(recent.Last(), m_pHome->filePath(QStringLiteral("s6")));
    recent.Add(m_pHome->filePath(QStringLiteral("s4")));
    QCOMPARE(recent.List(), (QStringList {m_pHome->filePath(QStringLiteral("s4")),
                                          m_pHome->filePath(QStringLiteral("s6")),
                                          m_pHome->filePath(QStringLiteral("s5")),
                                          m_pHome->filePath(QStringLiteral("s3"))}));

    CShellFolder school("small");
    const QString folder = QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    recent.Add(folder);
    auto windows = Windows();
    windows->Start({});
    QVERIFY(windows->Frame());
    QCOMPARE(QDir(QString::fromStdString(CDataFolder::Get())).absolutePath(), folder);

    // A recent school whose folder went away is said and taken off.
    QAction* gone = windows->Frame()->Action(wug::cmd::kRecentSchool1 + 1);
    QCOMPARE(gone->data().toString(), m_pHome->filePath(QStringLiteral("s4")));
    gone->trigger();
    QCOMPARE(m_dialog.Reports().size(), std::size_t(1));
    QVERIFY(!CRecentSchools(*m_pSettings).List().contains(m_pHome->filePath(QStringLiteral("s4"))));
    QCOMPARE(QDir(QString::fromStdString(CDataFolder::Get())).absolutePath(), folder);
}

void CSchoolWindowsTest::damagedTeacherFileRefusesTheRun()
{
    CShellFolder school("small");
    school.Generate();
    const QByteArray timetable = school.Read(QStringLiteral("COURSE.txt"));
    // One byte that is not GBK in a teacher's name.
    QByteArray teachers = school.Read(QStringLiteral("JSDAWH.txt"));
    const qsizetype at = teachers.indexOf('\t', teachers.indexOf("\r\n") + 3);
    QVERIFY(at > 0);
    teachers.insert(at, '\xFF');
    QFile file(school.PathOf(QStringLiteral("JSDAWH.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(teachers);
    file.close();

    auto windows = Windows();
    windows->Start(QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath());
    CMainFrame* frame = windows->Frame();
    QVERIFY(frame);
    m_dialog.Clear();
    m_dialog.QueueYesNo(true); // would save, were it asked
    QSignalSpy finished(&frame->View()->Runs(), &CRunController::finished);
    frame->Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForRunEnd(*frame->View()));
    QCOMPARE(finished.size(), 1);
    const SRunResult result = finished.front().front().value<SRunResult>();
    QVERIFY(result.refused);
    QVERIFY(!result.saved);
    QVERIFY(m_dialog.YesNoQuestions().empty());
    QCOMPARE(school.Read(QStringLiteral("COURSE.txt")), timetable);
    // The log names the file.
    const QString log = frame->View()->Log().Text();
    QVERIFY2(log.contains(QStringLiteral("JSDAWH.txt")), qPrintable(log));
}

void CSchoolWindowsTest::workbookImportChangesTheSchoolOrNothing()
{
    CShellFolder school("small");
    auto windows = Windows();
    windows->Start(QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath());
    const int teachersBefore = windows->Frame()->TeacherList()->count();
    const QByteArray teachers = school.Read(QStringLiteral("JSDAWH.txt"));

    // The school's teachers from its exported workbook, as a clerk's CSV
    // with one teacher more.
    const QString book = m_pHome->filePath(QStringLiteral("学校数据.xlsx"));
    QVERIFY(CSchoolDataTransfer::ExportFile(m_dialog, book.toStdString()));
    SWorkbookData data;
    std::string error;
    QVERIFY2(CWorkbookReader::Read(book.toStdString(), data, error), error.c_str());
    const auto sheet = std::find_if(data.sheets.begin(), data.sheets.end(),
                                    [](const SSheetData& s) { return s.name == "教师"; });
    QVERIFY(sheet != data.sheets.end());
    QByteArray csv;
    for (const auto& row : sheet->rows) {
        QStringList cells;
        for (const std::string& cell : row)
            cells.append(QString::fromStdString(cell));
        csv += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    const QString clerk = m_pHome->filePath(QStringLiteral("教师.csv"));
    const auto write = [&](const QByteArray& bytes) {
        QFile file(clerk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };

    // A duplicate teacher number: named by row and column, nothing written.
    const QByteArray firstRow = csv.split('\n').value(1) + "\n";
    write(csv + firstRow);
    m_dialog.Clear();
    QVERIFY(!CSchoolDataTransfer::ImportFile(m_dialog, clerk.toStdString()));
    QCOMPARE(m_dialog.Reports().size(), std::size_t(1));
    const QString refusal = QString::fromStdString(m_dialog.Reports().front());
    QVERIFY2(refusal.contains(QStringLiteral("第%1行").arg(csv.count('\n') + 1)), qPrintable(refusal));
    QVERIFY(m_dialog.YesNoQuestions().empty());
    QCOMPARE(school.Read(QStringLiteral("JSDAWH.txt")), teachers);

    // A file without any of the school's data is said so.
    const QString weather = m_pHome->filePath(QStringLiteral("天气.csv"));
    {
        QFile file(weather);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("日期,天气\r\n9月1日,晴\r\n").toUtf8());
    }
    m_dialog.Clear();
    QVERIFY(!CSchoolDataTransfer::ImportFile(m_dialog, weather.toStdString()));
    QCOMPARE(m_dialog.Reports().size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(m_dialog.Reports().front()).contains(QStringLiteral("没有学校数据的工作表")),
             m_dialog.Reports().front().c_str());
    QVERIFY(m_dialog.YesNoQuestions().empty());
    QCOMPARE(school.Read(QStringLiteral("JSDAWH.txt")), teachers);

    // A new teacher: the change is listed and, answered yes, written; the
    // window reads the school afresh.
    write(csv + "999,\xE6\x96\xB0\xE8\x80\x81\xE5\xB8\x88,1990,\xE5\xA5\xB3\r\n"); // 新老师, 女
    m_dialog.Clear();
    m_dialog.QueueYesNo(true);
    QVERIFY(CSchoolDataTransfer::ImportFile(m_dialog, clerk.toStdString()));
    QCOMPARE(m_dialog.YesNoQuestions().size(), std::size_t(1));
    QVERIFY(QString::fromStdString(m_dialog.YesNoQuestions().front()).contains(QStringLiteral("新老师")));
    QVERIFY(school.Read(QStringLiteral("JSDAWH.txt")).startsWith(teachers.left(teachers.size() - 16)));
    QVERIFY(school.Read(QStringLiteral("JSDAWH.txt")).contains("\t999\t"));
    windows->OnRequest(ESchoolRequest::Reopen, {});
    QCOMPARE(windows->Frame()->TeacherList()->count(), teachersBefore + 1);
}

// A form that stored its file leaves a window whose tables read it again
// (here the teacher list of the selectors); one that stored nothing leaves
// the window as it was.
void CSchoolWindowsTest::whatAFormStoredIsReadAfresh()
{
    CShellFolder school("small");
    auto windows = Windows();
    windows->Start(QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath());
    QPointer<CMainFrame> first = windows->Frame();
    const int teachers = first->TeacherList()->count();

    // The form closed without a change.
    QTimer::singleShot(0, [] {
        if (QWidget* form = QApplication::activeModalWidget())
            form->close();
    });
    first->Action(wug::cmd::kTeachers)->trigger();
    QCOMPARE(windows->Frame(), first.data());

    // The form's file changed while it was open, as its 存储 does.
    QTimer::singleShot(0, [&school] {
        QFile file(school.PathOf(QStringLiteral("JSDAWH.txt")));
        QByteArray bytes = school.Read(QStringLiteral("JSDAWH.txt"));
        bytes.insert(bytes.indexOf("</techerinfo>"), "\t998\t\xD0\xC2\xC0\xCF\xCA\xA6\t1990\t\xC5\xAE\t\r\n");
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        file.close();
        if (QWidget* form = QApplication::activeModalWidget())
            form->close();
    });
    first->Action(wug::cmd::kTeachers)->trigger();
    QVERIFY(windows->Frame() && windows->Frame() != first.data());
    QCOMPARE(windows->Frame()->TeacherList()->count(), teachers + 1);
}

QTEST_MAIN(CSchoolWindowsTest)
#include "SchoolWindowsTest.moc"
