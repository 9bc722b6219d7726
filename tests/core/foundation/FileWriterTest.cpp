// How a save treats the file it replaces: its permissions, a read-only
// file, a symbolic link, and the permissions of a new file.
#include "foundation/FileSizeSignal.h"
#include "foundation/TextFileWriter.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

int FilesIn(const fs::path& folder)
{
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    return files;
}

class FileWriterTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

// Root writes whatever the mode says, so the save is tried as another user
// (nobody), in a child process; otherwise in this one.
TEST_F(FileWriterTest, ReadOnlyFileIsNotReplaced)
{
    folder.WriteBytes("COURSE.txt", "old");
    const std::string path = folder.PathOf("COURSE.txt");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0); // the folder itself allows the rename

    std::string error;
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            const bool written = CTextFileWriter::WriteBytes(path, "new", error);
            const bool named = error.find("创建文件(" + path + ")失败: ") == 0;
            ::_exit(written ? 1 : named ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 2: wrong message, 3: no user nobody";
    } else {
        EXPECT_FALSE(CTextFileWriter::WriteBytes(path, "new", error));
        EXPECT_EQ(error.find("创建文件(" + path + ")失败: "), 0u) << error;
    }
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), "old");
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(FilesIn(folder.Path()), 1); // no temporary file left
}

// A data file that is a symbolic link is saved through the link: the file
// it points to gets the new text, atomically, and the link stays a link.
TEST_F(FileWriterTest, SymbolicLinkIsSavedThrough)
{
    fs::create_directory(folder.Path() / "shared");
    folder.WriteBytes("shared/JSDAWH.txt", "old");
    ASSERT_EQ(::chmod(folder.PathOf("shared/JSDAWH.txt").c_str(), 0640), 0);
    fs::create_symlink("shared/JSDAWH.txt", folder.Path() / "JSDAWH.txt"); // relative
    fs::create_symlink("JSDAWH.txt", folder.Path() / "link-to-link.txt");  // a chain

    std::string error;
    ASSERT_TRUE(CTextFileWriter::WriteBytes(folder.PathOf("link-to-link.txt"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "JSDAWH.txt"));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link-to-link.txt"));
    EXPECT_EQ(folder.ReadBytes("shared/JSDAWH.txt"), "new");
    EXPECT_EQ(ModeOf(folder.Path() / "shared/JSDAWH.txt"), 0640u);
    EXPECT_EQ(FilesIn(folder.Path() / "shared"), 1);

    // A dangling link creates the file it names.
    fs::create_symlink(folder.Path() / "shared/KSWH.txt", folder.Path() / "KSWH.txt"); // absolute
    ASSERT_TRUE(CTextFileWriter::WriteBytes(folder.PathOf("KSWH.txt"), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "KSWH.txt"));
    EXPECT_EQ(folder.ReadBytes("shared/KSWH.txt"), "made");

    // A loop is refused with the path named, nothing created.
    fs::create_symlink("loop-b.txt", folder.Path() / "loop-a.txt");
    fs::create_symlink("loop-a.txt", folder.Path() / "loop-b.txt");
    EXPECT_FALSE(CTextFileWriter::WriteBytes(folder.PathOf("loop-a.txt"), "x", error));
    EXPECT_EQ(error.find("创建文件(" + folder.PathOf("loop-a.txt") + ")失败"), 0u) << error;
}

// A new file gets the permissions the process's umask gives any new file;
// a replaced file keeps its own.
TEST_F(FileWriterTest, PermissionsFollowTheUmaskAndTheOldFile)
{
    const mode_t old = ::umask(027);
    std::string error;
    const bool created = CTextFileWriter::WriteBytes(folder.PathOf("new.txt"), "x", error);
    ::umask(old);
    ASSERT_TRUE(created) << error;
    EXPECT_EQ(ModeOf(folder.Path() / "new.txt"), 0640u);

    ASSERT_EQ(::chmod(folder.PathOf("new.txt").c_str(), 0604), 0);
    ASSERT_TRUE(CTextFileWriter::WriteBytes(folder.PathOf("new.txt"), "y", error)) << error;
    EXPECT_EQ(ModeOf(folder.Path() / "new.txt"), 0604u);
    EXPECT_EQ(folder.ReadBytes("new.txt"), "y");
}

// The user another user's files are given to in the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// The owner and group a test may give a file: as root another user's
// (nobody, nogroup); otherwise the user's own, in another of his groups
// when he has one.
uid_t GivableOwner()
{
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

gid_t GivableGroup()
{
    if (::geteuid() == 0)
        return kNogroup;
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != ::getegid())
            return groups[i];
    return ::getegid();
}

struct stat StatOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// A save as root keeps the clerk's files his: owner, group and mode of the
// replaced file stay (a set-group-id bit included, which a change of owner
// would clear if the mode came first).
TEST_F(FileWriterTest, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    folder.WriteBytes("COURSE.txt", "old");
    const std::string path = folder.PathOf("COURSE.txt");
    const uid_t owner = GivableOwner();
    const gid_t group = GivableGroup();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);

    std::string error;
    ASSERT_TRUE(CTextFileWriter::WriteBytes(path, "new", error)) << error;
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_mode & 07777, 02640u);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), "new");
}

// A file root makes in a folder that another user owns is that user's, in
// the folder's group; in root's own folder it stays root's. Anybody else's
// new file is his own, wherever it is made.
TEST_F(FileWriterTest, ANewFileOfRootInAUsersFolderIsTheUsers)
{
    const fs::path users = folder.Path() / "users";
    fs::create_directory(users);
    const uid_t owner = GivableOwner();
    ASSERT_EQ(::chown(users.c_str(), owner, GivableGroup()), 0);
    std::string error;
    ASSERT_TRUE(CTextFileWriter::WriteBytes((users / "COURSE_1.txt").string(), "x", error)) << error;
    EXPECT_EQ(StatOf(users / "COURSE_1.txt").st_uid, owner);
    if (::geteuid() == 0) {
        EXPECT_EQ(StatOf(users / "COURSE_1.txt").st_gid, kNogroup);
    }

    ASSERT_TRUE(CTextFileWriter::WriteBytes(folder.PathOf("own.txt"), "x", error)) << error;
    EXPECT_EQ(StatOf(folder.Path() / "own.txt").st_uid, ::geteuid());
}

// A write past the file size limit raises SIGXFSZ, which kills a program
// that does not ignore it. With the signal ignored as every program of the
// system does at its start, the save fails with the reason, the old file
// kept. In a child: the limit and the signal are the process's.
TEST_F(FileWriterTest, AFileSizeLimitIsAWriteErrorWithItsReason)
{
    folder.WriteBytes("COURSE.txt", "old");
    const std::string path = folder.PathOf("COURSE.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        wug::IgnoreFileSizeSignal();
        const rlimit limit {16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        std::string error;
        const bool written = CTextFileWriter::WriteBytes(path, std::string(4096, 'x'), error);
        const bool told = error.find("文件太大") != std::string::npos;
        ::_exit(written ? 1 : told ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: no reason, 3: no limit";
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), "old");
    EXPECT_EQ(FilesIn(folder.Path()), 1);
}

} // namespace
