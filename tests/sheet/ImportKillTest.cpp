// An import killed half-way leaves the school's files all old or all new:
// the next program to read the school finishes or undoes the change.
#include "ImportPlan.h"
#include "SchoolDataFiles.h"

#include "engine/DataSet.h"
#include "foundation/FileSetWriter.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using EStep = CFileSetWriter::EStep;

// The step and index at which the child dies. The hook is handed nothing else to compare with, so
// they are globals, set before each fork for the child to inherit.
EStep g_step = EStep::Staged;
std::size_t g_index = 0;

// SIGKILL cannot be caught, so no destructor or exit handler tidies up before the process ends.
void KillAtStep(EStep step, std::size_t index)
{
    if (step == g_step && index == g_index)
        ::raise(SIGKILL);
}

TEST(ImportKillTest, AKilledImportLeavesAllOldOrAllNewFiles)
{
    CTempDataFolder folder;
    folder.CopyExample("small");
    CScriptedDialog dialog;
    SSchoolData data;
    const auto states = CSchoolDataFiles::ReadAll(dialog, data);
    SSchoolData changed = data;
    changed.teachers->push_back({"999", "新老师", "1990", "女"});
    // The count is held as a number and as text; both become 2 so that they agree.
    changed.classes->counts[0] = 2;
    changed.classes->texts[0] = "2";
    const CImportPlan plan(data, states, changed);
    ASSERT_EQ(plan.ChangedFiles().size(), 2u) << plan.Describe();

    const std::string classesBefore = folder.ReadBytes("BJSWH.txt");
    const std::string teachersBefore = folder.ReadBytes("JSDAWH.txt");
    // One complete write yields the new bytes; the loop then puts the old ones back before each
    // kill.
    ASSERT_TRUE(plan.Write(dialog));
    const std::string classesAfter = folder.ReadBytes("BJSWH.txt");
    const std::string teachersAfter = folder.ReadBytes("JSDAWH.txt");

    struct SKill {
        EStep step;
        std::size_t index;
        bool newFiles;
    };
    // With files only staged the change is to be undone; once the journal stands it is to be
    // finished, even if no rename has happened yet.
    for (const SKill kill : {SKill {EStep::Staged, 0, false}, SKill {EStep::Staged, 1, false},
                             SKill {EStep::Journaled, 0, true}, SKill {EStep::Renamed, 0, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kill.step)) + "/" + std::to_string(kill.index));
        folder.WriteBytes("BJSWH.txt", classesBefore);
        folder.WriteBytes("JSDAWH.txt", teachersBefore);
        g_step = kill.step;
        g_index = kill.index;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The hook is set in the child alone. If the awaited step never comes, the child leaves
        // with 0 and the WIFSIGNALED check fails.
        if (child == 0) {
            CFileSetWriter::SetStepHook(KillAtStep);
            plan.Write(dialog);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The next program reads the school (as check or a run does).
        CFakeClock clock;
        // Only this construction comes between the kill and the checks, so the recovery has to
        // happen in it.
        const CDataSet next(dialog, clock);
        EXPECT_EQ(folder.ReadBytes("BJSWH.txt"), kill.newFiles ? classesAfter : classesBefore);
        EXPECT_EQ(folder.ReadBytes("JSDAWH.txt"), kill.newFiles ? teachersAfter : teachersBefore);
        EXPECT_FALSE(CFileSetWriter::NeedsRecovery(folder.Path().string()));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / CFileSetWriter::kJournalName));
    }
}

} // namespace
