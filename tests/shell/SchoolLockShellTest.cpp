// The desktop on a school that another program writes: a run, an import
// and the school's opening; and a run of the desktop keeps others out.
#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "MainFrm.h"
#include "SchoolDataTransfer.h"
#include "SchoolOpener.h"
#include "TransParentButton.h"
#include "wugView.h"

#include "foundation/DataFolder.h"
#include "foundation/FileSetWriter.h"
#include "foundation/GbkCodec.h"
#include "foundation/SchoolLock.h"
#include "timetable/SchoolFolder.h"
#include "support/LockHolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace shell_test;

namespace {

// Matches on a part of the text, since the full report holds a process number that differs from
// run to run. With no reports at all the answer is false.
bool Told(const CScriptedDialog& dialog, const std::string& part)
{
    for (const std::string& report : dialog.Reports())
        if (report.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

// No state is shared between the tests: each builds its own folder and dialog, so they can run in
// any order. The other program is played by a CLockHolder on the same folder, named by its Pid()
// in the messages.
class CSchoolLockShellTest : public QObject {
    Q_OBJECT

private slots:
    void runIsRefusedWhileAnotherProgramWrites();
    void aRunKeepsOtherProgramsOut();
    void importIsRefusedWhileAnotherProgramWrites();
    void openingFinishesAnInterruptedWrite();
};

void CSchoolLockShellTest::runIsRefusedWhileAnotherProgramWrites()
{
    // The school is timetabled first so that COURSE.txt has contents to compare after each refused
    // command.
    CShellFolder folder;
    folder.Generate();
    const QByteArray old = folder.Read(QStringLiteral("COURSE.txt"));
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 0));
    ShowAndWait(frame);
    // Drops whatever opening the window reported, so that the counts below belong to the commands
    // alone.
    dialog.Clear();
    CWugView& view = *frame.View();

    CLockHolder cli(CDataFolder::Get(), CSchoolLock::kImport);
    QVERIFY(cli.Held());
    // Both commands must be refused alike. The dialog is cleared on each pass, so exactly one
    // report is due per command.
    for (const int command : {wug::cmd::kGenerate, wug::cmd::kOptimise}) {
        dialog.Clear();
        frame.Action(command)->trigger();
        QVERIFY(!view.IsRunning());
        QVERIFY(!frame.StopButton()->isVisible());
        QCOMPARE(dialog.Reports().size(), std::size_t(1));
        QVERIFY2(Told(dialog, "这所学校的数据正在被另一个程序使用 (")
                     && Told(dialog, "进程" + std::to_string(cli.Pid()) + ", 导入"),
                 dialog.Reports()[0].c_str());
        // The refusal comes before any question, and the stored timetable keeps its bytes.
        QVERIFY(dialog.YesNoQuestions().empty());
        QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), old);
    }

    // Once the other program is done, the same command runs.
    cli.Release();
    dialog.Clear();
    // Answers no to a question of the run, such as whether to save its result.
    dialog.QueueYesNo(false);
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(view.IsRunning());
    QVERIFY(WaitForRunEnd(view));
    QVERIFY(dialog.Reports().empty());
}

void CSchoolLockShellTest::aRunKeepsOtherProgramsOut()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog, 2));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(view.IsRunning());
    {
        // Tried while the run is still going. The block ends this holder before the one below
        // makes its own attempt on the same folder.
        CLockHolder other(CDataFolder::Get(), CSchoolLock::kImport);
        QVERIFY(!other.Held());
    }
    frame.OnStop();
    QVERIFY(WaitForRunEnd(view));
    // The lock must be free once the run has ended, even when it was stopped early.
    CLockHolder after(CDataFolder::Get(), CSchoolLock::kImport);
    QVERIFY(after.Held());
}

void CSchoolLockShellTest::importIsRefusedWhileAnotherProgramWrites()
{
    CShellFolder folder;
    const QByteArray teachers = folder.Read(QStringLiteral("JSDAWH.txt"));
    QTemporaryDir scratch;
    std::string csv;
    QVERIFY(CGbkCodec::FromUtf8("编号,姓名,性别\r\n001,向帆,男\r\n", csv));
    const QString book = scratch.filePath(QStringLiteral("教师.csv"));
    QFile file(book);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv.data(), static_cast<qint64>(csv.size()));
    // Closed here because the object lives to the end of the test, and buffered bytes must reach
    // the disk before the import reads them.
    file.close();

    CLockHolder run(CDataFolder::Get(), CSchoolLock::kGenerate);
    QVERIFY(run.Held());
    CScriptedDialog dialog;
    // A yes is waiting, so an import that did ask would go on to write; the unchanged teachers
    // then show that the lock stopped it.
    dialog.QueueYesNo(true);
    QVERIFY(!CSchoolDataTransfer::ImportFile(dialog, book.toStdString()));
    QVERIFY(Told(dialog, "进程" + std::to_string(run.Pid()) + ", 生成课程表"));
    QVERIFY(dialog.YesNoQuestions().empty());
    QCOMPARE(folder.Read(QStringLiteral("JSDAWH.txt")), teachers);
}

// A write killed after its journal was whole is carried out when the
// desktop opens the school, before it counts the files the school lacks.
void CSchoolLockShellTest::openingFinishesAnInterruptedWrite()
{
    QTemporaryDir school;
    const std::string dir = QDir(school.path()).absolutePath().toStdString();
    // The write runs in a child process because SIGKILL cannot be caught and would end the test
    // itself. The hook is set in the child only, so the parent's later recovery passes the same
    // step unharmed.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        CFileSetWriter::SetStepHook([](CFileSetWriter::EStep step, std::size_t) {
            if (step == CFileSetWriter::EStep::Journaled)
                ::raise(SIGKILL);
        });
        CFileSetWriter files(dir);
        for (const char* name : CSchoolFolder::DataFiles())
            files.AddText(name, CSchoolFolder::InitialText(name, {}, CSchoolFolder::EContent::Empty));
        std::string error;
        // Does not return when the hook fires. Should it return, the child exits normally and the
        // WIFSIGNALED check below fails.
        files.Commit(error);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    // Every data file is still missing, so those found later can only come from the journal.
    QCOMPARE(CSchoolFolder::MissingFiles(dir).size(), CSchoolFolder::kDataFileCount);

    CScriptedDialog dialog;
    CSchoolOpener opener(dialog, {});
    // No answer is queued: the files must appear without a question.
    QCOMPARE(opener.Ready(school.path()), school.path());
    QVERIFY(CSchoolFolder::MissingFiles(dir).empty());
    QVERIFY(dialog.YesNoQuestions().empty()); // nothing was offered to be made
    QVERIFY(!CFileSetWriter::NeedsRecovery(dir));
}

QTEST_MAIN(CSchoolLockShellTest)
#include "SchoolLockShellTest.moc"
