// Several files written as one change: all or none, a kill at any point
// included, and what the next opening of the school does with what a kill
// left.
#include "foundation/FileSetWriter.h"
#include "foundation/SchoolLock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using EStep = CFileSetWriter::EStep;
using ERecovery = CFileSetWriter::ERecovery;

const std::vector<std::string> kNames {"BJSWH.txt", "KSWH.txt", "JSDAWH.txt"};

// Where the child kills itself, and what the next opening must find.
struct SKill {
    EStep step;
    std::size_t index;
    bool newFiles;        // every file new (else every file old)
    ERecovery recovery;   // what the opening did
};

SKill g_kill {};

void KillAtStep(EStep step, std::size_t index)
{
    if (step == g_kill.step && index == g_kill.index)
        ::raise(SIGKILL);
}

class FileSetWriterTest : public ::testing::Test {
protected:
    FileSetWriterTest()
    {
        for (const std::string& name : kNames)
            folder.WriteBytes(name, "old " + name);
    }
    ~FileSetWriterTest() override { CFileSetWriter::SetStepHook(nullptr); }

    std::string Folder() const { return folder.Path().string(); }

    CFileSetWriter NewFiles() const
    {
        CFileSetWriter files(Folder());
        for (const std::string& name : kNames)
            files.AddBytes(name, "new " + name);
        return files;
    }

    // "old", "new", or "mixed" with what each file holds.
    std::string State() const
    {
        std::string seen;
        int olds = 0;
        int news = 0;
        for (const std::string& name : kNames) {
            const std::string bytes = folder.ReadBytes(name);
            olds += bytes == "old " + name;
            news += bytes == "new " + name;
            seen += " " + name + "=" + bytes;
        }
        if (olds == static_cast<int>(kNames.size()))
            return "old";
        if (news == static_cast<int>(kNames.size()))
            return "new";
        return "mixed:" + seen;
    }

    // Files of the folder that are neither the data files nor nothing.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (std::find(kNames.begin(), kNames.end(), name) == kNames.end())
                names.push_back(name);
        }
        return names;
    }

    CTempDataFolder folder;
};

TEST_F(FileSetWriterTest, EveryFileIsWrittenAndNothingIsLeftBeside)
{
    std::string error;
    ASSERT_TRUE(NewFiles().Commit(error)) << error;
    EXPECT_EQ(State(), "new");
    EXPECT_TRUE(Leftovers().empty());
}

// One file that cannot be written (a folder stands where it should be):
// the files before it and after it stay as they were.
TEST_F(FileSetWriterTest, AFileThatCannotBeWrittenChangesNone)
{
    CFileSetWriter files = NewFiles();
    fs::create_directory(folder.Path() / "ZCKYS.txt");
    files.AddBytes("ZCKYS.txt", "new");
    files.AddBytes("QTYS.txt", "new");
    std::string error;
    EXPECT_FALSE(files.Commit(error));
    EXPECT_EQ(error.rfind("创建文件(" + folder.PathOf("ZCKYS.txt") + ")失败", 0), 0u) << error;
    EXPECT_EQ(State(), "old");
    EXPECT_FALSE(fs::exists(folder.Path() / "QTYS.txt"));
    EXPECT_EQ(Leftovers(), std::vector<std::string> {"ZCKYS.txt"});
}

TEST_F(FileSetWriterTest, ATextGbkCannotHoldChangesNone)
{
    CFileSetWriter files = NewFiles();
    files.AddText("QTYS.txt", "😀");
    CScriptedDialog dialog;
    EXPECT_FALSE(files.Commit(dialog));
    EXPECT_EQ(dialog.Reports().size(), 1u);
    EXPECT_EQ(State(), "old");
    EXPECT_TRUE(Leftovers().empty());
}

// A child writes the files and is killed at a chosen point; the next
// program to take the school's lock finds every file old (killed before
// the journal was whole) or every file new (after), and no temporary file.
TEST_F(FileSetWriterTest, AKillAtAnyPointLeavesAllOldOrAllNewFiles)
{
    const std::vector<SKill> kills {
        {EStep::Staged, 0, false, ERecovery::Nothing},
        {EStep::Staged, 2, false, ERecovery::Nothing},
        {EStep::Journaled, 0, true, ERecovery::Finished},
        {EStep::Renamed, 0, true, ERecovery::Finished},
        {EStep::Renamed, 1, true, ERecovery::Finished},
        {EStep::Renamed, 2, true, ERecovery::Finished},
        {EStep::Done, 0, true, ERecovery::Nothing},
    };
    for (const SKill& kill : kills) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kill.step)) + "/" + std::to_string(kill.index));
        for (const std::string& name : kNames)
            folder.WriteBytes(name, "old " + name);
        g_kill = kill;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CFileSetWriter::SetStepHook(KillAtStep);
            std::string error;
            NewFiles().Commit(error);
            ::_exit(0); // not killed: the test fails below
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (kill.step != EStep::Done) {
            EXPECT_FALSE(Leftovers().empty()); // the kill left something to mend
        }

        EXPECT_EQ(CSchoolLock::Tidy(Folder()), kill.recovery);
        EXPECT_EQ(State(), kill.newFiles ? "new" : "old");
        EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
    }
}

// Whoever takes the lock mends the folder first, and a program that only
// reads leaves a folder with nothing to mend untouched (no lock file made).
TEST_F(FileSetWriterTest, TakingTheLockFinishesAWholeJournal)
{
    g_kill = {EStep::Renamed, 0, true, ERecovery::Finished};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CFileSetWriter::SetStepHook(KillAtStep);
        std::string error;
        NewFiles().Commit(error);
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ASSERT_EQ(State().substr(0, 5), "mixed");
    {
        const CSchoolLock lock(Folder(), CSchoolLock::kImport);
        ASSERT_TRUE(lock.IsHeld());
        EXPECT_EQ(lock.Recovery(), ERecovery::Finished);
        EXPECT_EQ(State(), "new");
    }
    EXPECT_EQ(CSchoolLock::Tidy(Folder()), ERecovery::Nothing);
    EXPECT_TRUE(Leftovers().empty());
}

// A journal cut short (its end missing) is undone: its temporary files go,
// nothing is renamed; a journal may only rename a file's own temporary
// file over it.
TEST_F(FileSetWriterTest, AJournalCutShortOrNamingOtherFilesIsUndone)
{
    const std::string target = folder.PathOf("KSWH.txt");
    const std::string temp = target + ".tmp-00abcd";
    const std::string foreign = folder.PathOf("other.txt");
    const auto field = [](const std::string& text) { return std::to_string(text.size()) + ":" + text; };
    const std::vector<std::string> journals {
        "wug-journal 1\n" + field(temp) + " " + field(target) + "\n",              // no end
        "wug-journal 1\n" + field(foreign) + " " + field(target) + "\nend\n",      // not its own
        "wug-journal 1\n" + field(temp) + " " + field(target) + "\nend\ngarbage", // more after end
    };
    for (const std::string& journal : journals) {
        SCOPED_TRACE(journal);
        folder.WriteBytes("KSWH.txt.tmp-00abcd", "new");
        folder.WriteBytes("other.txt", "other");
        folder.WriteBytes(CFileSetWriter::kJournalName, journal);
        EXPECT_EQ(CSchoolLock::Tidy(Folder()), ERecovery::RolledBack);
        EXPECT_EQ(State(), "old");
        EXPECT_EQ(folder.ReadBytes("other.txt"), "other");
        EXPECT_EQ(Leftovers(), std::vector<std::string> {"other.txt"});
        fs::remove(foreign);
    }
}

// Run as root, a journal may not make root put a file that another user
// placed beside a file outside the school (reached through a link) over
// that file: the temporary file must have the owner of the file it
// replaces.
TEST_F(FileSetWriterTest, RootReplacesAFileOutsideTheSchoolOnlyWithItsOwnersFile)
{
    const fs::path outside = folder.Path() / "outside";
    fs::create_directory(outside);
    const std::string target = (outside / "victim.txt").string();
    const std::string temp = target + ".tmp-00abcd";
    folder.WriteBytes("outside/victim.txt", "victim");
    folder.WriteBytes("outside/victim.txt.tmp-00abcd", "planted");
    const auto field = [](const std::string& text) { return std::to_string(text.size()) + ":" + text; };
    // Only root can give the file to another user; for anybody else both
    // files are his own, and only the second half below applies.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
        folder.WriteBytes(CFileSetWriter::kJournalName,
                          "wug-journal 1\n" + field(temp) + " " + field(target) + "\nend\n");
        EXPECT_EQ(CSchoolLock::Tidy(Folder()), ERecovery::Finished);
        EXPECT_EQ(folder.ReadBytes("outside/victim.txt"), "victim");
    }

    // The same with the owner's own temporary file is put in place.
    ASSERT_EQ(::chown(temp.c_str(), owner, group), 0);
    folder.WriteBytes(CFileSetWriter::kJournalName,
                      "wug-journal 1\n" + field(temp) + " " + field(target) + "\nend\n");
    EXPECT_EQ(CSchoolLock::Tidy(Folder()), ERecovery::Finished);
    EXPECT_EQ(folder.ReadBytes("outside/victim.txt"), "planted");
}

} // namespace
