// One program at a time writes a school: the lock on the data folder, what
// the second program is told, and that a crash releases it.
#include "foundation/SchoolLock.h"
#include "support/LockHolder.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/SchoolFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Whether another process could take the lock now.
bool OtherProcessCanLock(const std::string& folder)
{
    CLockHolder probe(folder, "探查");
    return probe.Held();
}

class SchoolLockTest : public ::testing::Test {
protected:
    std::string Folder() const { return folder.Path().string(); }

    CTempDataFolder folder;
};

TEST_F(SchoolLockTest, ASecondProgramIsToldWhatHoldsTheSchoolAndGetsNoLock)
{
    CLockHolder holder(Folder(), CSchoolLock::kGenerate);
    ASSERT_TRUE(holder.Held());

    const CSchoolLock second(Folder(), CSchoolLock::kImport);
    EXPECT_FALSE(second.IsHeld());
    const std::string& refusal = second.Refusal();
    EXPECT_EQ(refusal.rfind("这所学校的数据正在被另一个程序使用 (", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("进程" + std::to_string(holder.Pid())), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("生成课程表"), std::string::npos) << refusal;

    CScriptedDialog dialog;
    bool written = false;
    EXPECT_FALSE(CSchoolLock::WithLock(dialog, Folder(), CSchoolLock::kAdjust, [&] {
        written = true;
        return true;
    }));
    EXPECT_FALSE(written);
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_NE(dialog.Reports()[0].find("生成课程表"), std::string::npos);

    holder.Release();
    const CSchoolLock after(Folder(), CSchoolLock::kImport);
    EXPECT_TRUE(after.IsHeld()) << after.Refusal();
}

// A crash or a kill releases the lock: the next program is not kept out.
TEST_F(SchoolLockTest, AKilledHolderReleasesTheSchool)
{
    CLockHolder holder(Folder(), CSchoolLock::kGenerate);
    ASSERT_TRUE(holder.Held());
    ASSERT_TRUE(holder.Kill());
    // Its lock file stays until a program that reads the school finds it.
    EXPECT_TRUE(fs::exists(folder.Path() / CSchoolLock::kFileName));
    CSchoolLock::Tidy(Folder());
    EXPECT_FALSE(fs::exists(folder.Path() / CSchoolLock::kFileName));
    const CSchoolLock next(Folder(), CSchoolLock::kGenerate);
    EXPECT_TRUE(next.IsHeld()) << next.Refusal();
}

// Two locks of one process on one school: the second is refused (a form
// never writes while the run on the worker thread holds the school), and
// its going does not release the first.
TEST_F(SchoolLockTest, TheSameProgramDoesNotLockTwiceNorDropsItsLock)
{
    const CSchoolLock first(Folder(), CSchoolLock::kGenerate);
    ASSERT_TRUE(first.IsHeld()) << first.Refusal();
    {
        const CSchoolLock second(Folder(), "存储 班级数设置");
        EXPECT_FALSE(second.IsHeld());
        EXPECT_EQ(second.Refusal().rfind("这所学校的数据正在被本程序的另一项工作使用 (", 0), 0u)
            << second.Refusal();
        EXPECT_NE(second.Refusal().find("生成课程表"), std::string::npos);
    }
    EXPECT_FALSE(OtherProcessCanLock(Folder()));
}

// Released, the lock leaves no file behind; held, its file is not a data
// file and the school lacks none because of it.
TEST_F(SchoolLockTest, TheLockFileIsNoDataFileAndGoesWithTheLock)
{
    const fs::path file = folder.Path() / CSchoolLock::kFileName;
    {
        const CSchoolLock lock(Folder(), CSchoolLock::kImport);
        ASSERT_TRUE(lock.IsHeld());
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(CSchoolFolder::MissingFiles(Folder()).size(), CSchoolFolder::kDataFileCount);
        EXPECT_FALSE(CSchoolFolder::HoldsAnyFile(Folder()));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(OtherProcessCanLock(Folder()));
}

// The lock file is written by its holder: one that is a link is refused,
// and what it points to stays untouched.
TEST_F(SchoolLockTest, ALockFileThatIsALinkIsNotFollowed)
{
    folder.WriteBytes("elsewhere.txt", "keep");
    fs::create_symlink(folder.Path() / "elsewhere.txt", folder.Path() / CSchoolLock::kFileName);
    const CSchoolLock lock(Folder(), CSchoolLock::kImport);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(lock.Refusal().rfind("不能锁定学校的数据: 创建文件(", 0), 0u) << lock.Refusal();
    EXPECT_EQ(folder.ReadBytes("elsewhere.txt"), "keep");
}

// A folder that cannot hold a lock file is no school anybody writes: its
// writes fail with their own reasons, and nobody is kept out.
TEST_F(SchoolLockTest, AMissingFolderIsNoSchoolAnybodyWrites)
{
    const CSchoolLock lock((folder.Path() / "missing").string(), CSchoolLock::kGenerate);
    EXPECT_TRUE(lock.IsHeld()) << lock.Refusal();
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
}

} // namespace
