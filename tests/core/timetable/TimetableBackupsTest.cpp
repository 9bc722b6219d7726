// The timetable and its numbered backups: what each holds, and an earlier
// timetable brought back.
#include "CourseTestSupport.h"

#include "support/FileSizeLimit.h"
#include "timetable/TimetableBackups.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace course_test;

// A timetable of class 1#1 whose first `lessons` periods of the week hold
// a lesson, the rest free.
std::string TimetableOf(int lessons, const std::string& subject = "数学")
{
    // The text takes the shape the timetable file has: one block for class 1#1, a row per day, a
    // cell per period.
    std::string text = "<course>\n<1#1>\n";
    int placed = 0;
    // With lessons = 20, days 1 and 2 are full (14 lessons), day 3 has 6 lessons and a free
    // seventh period, and days 4 and 5 are free. 0 gives a week with no lesson and 35 a full one.
    for (int day = 1; day <= 5; ++day) {
        for (int period = 1; period <= 7; ++period)
            text += placed++ < lessons ? "\tT1#" + subject : std::string("\t#");
        // After the seventh cell a closing tab ends the row, so a row holds eight tabs.
        text += "\t\n";
    }
    return text + "</1#1>\n</course>\n";
}

// Each test starts from a current timetable of 20 lessons, so backups of 0, 30 or 35 lessons are
// clearly fewer or more.
class TimetableBackupsTest : public CourseTest {
protected:
    // Starts at -1, which no test expects back: 0 means nothing was kept, so a Restore that left
    // it alone would not pass for that.
    int kept = -1; // the number the old timetable was kept as
    TimetableBackupsTest() { Build(TimetableOf(20)); }

    // Sets access and modification time alike, in whole seconds. The ASSERT leaves this helper
    // alone, not the calling test; the failure is still recorded.
    void SetTime(const std::string& name, std::time_t time) const
    {
        const timespec times[2] = {{time, 0}, {time, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.PathOf(name).c_str(), times, 0), 0);
    }
    // Keeps the order of the listing, so comparing with {1, 3, 4, 5} checks the order as well as
    // the numbers.
    std::vector<int> Numbers(const CTimetableBackups& backups) const
    {
        std::vector<int> numbers;
        for (const CTimetableBackups::SEntry& entry : backups.Backups())
            numbers.push_back(entry.number);
        return numbers;
    }
    // Every timetable file of the folder, by name.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        // Number 0 stands for the current timetable, whose name has no number. An absent file gets
        // no entry, so two of these maps are equal only when no file was added, removed or changed
        // between them.
        for (int n = 0; n <= CCourse::kBackupCount; ++n) {
            const std::string name = n == 0 ? "COURSE.txt" : "COURSE_" + std::to_string(n) + ".txt";
            const auto path = folder.Path() / name;
            // A pipe is named, not read: it would wait for a writer.
            if (std::filesystem::is_fifo(path))
                files[name] = "(pipe)";
            else if (std::filesystem::exists(path))
                files[name] = folder.ReadBytes(name);
        }
        return files;
    }
};

TEST_F(TimetableBackupsTest, ListsEachBackupWithItsTimeAndLessonsAndMarksWhatDoesNotRead)
{
    folder.Write("COURSE_1.txt", TimetableOf(35));
    folder.Write("COURSE_3.txt", TimetableOf(0));
    // A cell without its "#": the reader gives up on the file.
    folder.Write("COURSE_4.txt", "<course>\n<1#1>\n\tabc\t\n</1#1>\n</course>\n");
    // A pipe is never opened: the listing would wait for a writer.
    ASSERT_EQ(::mkfifo(folder.PathOf("COURSE_5.txt").c_str(), 0600), 0);
    // Fixed times let the test compare the modified field exactly instead of with the moment the
    // files were written.
    SetTime("COURSE.txt", 1'800'000'000);
    SetTime("COURSE_1.txt", 1'790'000'000);

    // Dropped here so that the check for silence at the end judges the listing and not the set-up.
    dialog.Clear();
    const CTimetableBackups backups(clock);
    const CTimetableBackups::SEntry current = backups.Current();
    EXPECT_TRUE(current.exists);
    EXPECT_TRUE(current.readable);
    EXPECT_EQ(current.number, 0);
    EXPECT_EQ(current.name, "COURSE.txt");
    EXPECT_EQ(current.lessons, 20);
    EXPECT_EQ(current.modified, 1'800'000'000);

    const std::vector<CTimetableBackups::SEntry> listed = backups.Backups();
    // The missing number 2 leaves a gap that does not end the listing. An ASSERT, because the
    // lines below index four entries and would read past a shorter list.
    ASSERT_EQ(Numbers(backups), (std::vector<int> {1, 3, 4, 5}));
    EXPECT_EQ(listed[0].name, "COURSE_1.txt");
    EXPECT_EQ(listed[0].path, folder.PathOf("COURSE_1.txt"));
    EXPECT_EQ(listed[0].modified, 1'790'000'000);
    EXPECT_EQ(listed[0].lessons, 35);
    // A week without lessons is a readable timetable with 0 lessons, unlike the damaged file and
    // the pipe below.
    EXPECT_TRUE(listed[1].readable);
    EXPECT_EQ(listed[1].lessons, 0);
    // COURSE_4.txt and COURSE_5.txt stay in the list although they cannot be used, and the problem
    // text of each names its file.
    for (const auto& damaged : {listed[2], listed[3]}) {
        EXPECT_TRUE(damaged.exists);
        EXPECT_FALSE(damaged.readable) << damaged.name;
        EXPECT_NE(damaged.problem.find(damaged.name), std::string::npos) << damaged.problem;
    }
    EXPECT_NE(listed[3].problem.find("不是普通文件"), std::string::npos);
    // The listing shows no message box of its own.
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(TimetableBackupsTest, RestoreKeepsTheOldTimetableAsANewBackupSoItCanBeUndone)
{
    // The bytes as they are before any restore, to compare with the kept backup and with the
    // timetable after the undo.
    const std::string now = folder.ReadBytes("COURSE.txt");
    folder.Write("COURSE_1.txt", TimetableOf(35));
    folder.Write("COURSE_2.txt", TimetableOf(30));
    const std::string first = folder.ReadBytes("COURSE_1.txt");

    CTimetableBackups backups(clock);
    dialog.Clear();
    // The answer has to be queued before Restore, which asks its question and goes on within the
    // one call.
    dialog.QueueYesNo(true);
    ASSERT_TRUE(backups.Restore(dialog, 1, kept));
    EXPECT_TRUE(dialog.Reports().empty());
    // More lessons than now: 是 is offered first.
    ASSERT_EQ(dialog.YesNoQuestions().size(), 1u);
    EXPECT_TRUE(dialog.DefaultNoQuestions().empty());
    const std::string question = dialog.YesNoQuestions().front();
    EXPECT_NE(question.find("是否用备份COURSE_1.txt恢复课程表?"), std::string::npos) << question;
    // The question gives both counts: 35 lessons in the backup and 20 in the timetable it would
    // replace.
    EXPECT_NE(question.find("35节课"), std::string::npos) << question;
    EXPECT_NE(question.find("20节课"), std::string::npos) << question;

    // Not const, since operator[] is used below: a missing file then gives an empty text and fails
    // the comparison.
    auto files = Files();
    EXPECT_EQ(files["COURSE.txt"], first);
    // The backup is copied, not moved, so COURSE_1.txt keeps its content and its number.
    EXPECT_EQ(files["COURSE_1.txt"], first);
    EXPECT_EQ(files["COURSE_3.txt"], now); // the lowest free number, as a run's save takes
    EXPECT_EQ(kept, 3);
    // The object was made before the restore and still lists number 3, so the listing follows the
    // folder.
    EXPECT_EQ(Numbers(backups), (std::vector<int> {1, 2, 3}));

    // The restore undone by restoring what it kept.
    dialog.Clear();
    dialog.QueueYesNo(true);
    // COURSE_3.txt is still in the folder while a free number is sought, so the timetable being
    // replaced goes to 4.
    ASSERT_TRUE(backups.Restore(dialog, 3, kept));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), now);
    EXPECT_EQ(folder.ReadBytes("COURSE_4.txt"), first);
    EXPECT_EQ(kept, 4);
}

TEST_F(TimetableBackupsTest, BackupWithFewerLessonsOffersNoFirstAndSaysHowMany)
{
    // 0 lessons against the current 20 makes this the case where a careless yes would lose
    // lessons.
    folder.Write("COURSE_1.txt", TimetableOf(0));
    const auto before = Files();
    CTimetableBackups backups(clock);
    dialog.Clear();
    dialog.QueueYesNo(false); // as Enter answers it
    EXPECT_FALSE(backups.Restore(dialog, 1, kept));
    // The size is asserted before front() is called, which needs at least one question.
    ASSERT_EQ(dialog.DefaultNoQuestions().size(), 1u);
    const std::string question = dialog.DefaultNoQuestions().front();
    // rfind with position 0 can match at the very start and nowhere else, so this checks that the
    // question opens with the two counts, 0 and 20.
    EXPECT_EQ(question.rfind("备份的课程表有0节课, 现在的有20节\n", 0), 0u) << question;
    EXPECT_TRUE(dialog.Reports().empty());
    // A no leaves the folder as it was: neither the timetable replaced nor a backup of it added.
    EXPECT_EQ(Files(), before);
}

TEST_F(TimetableBackupsTest, RefusedRestoresChangeNoFile)
{
    // One row per reason to refuse: a label for failure messages, the number asked for, and a
    // piece of the text that must be reported.
    struct SCase {
        const char* what;
        int number;
        const char* said;
    };
    folder.Write("COURSE_1.txt", "<course>\n<1#1>\n\tabc\t\n</1#1>\n</course>\n");
    ASSERT_EQ(::mkfifo(folder.PathOf("COURSE_2.txt").c_str(), 0600), 0);
    const auto before = Files();
    // 7 is a number a backup could have but no file here has it; 101 lies one past the highest
    // number. Both are reported as not existing.
    for (const SCase& c : {SCase {"damaged", 1, "读不出"}, SCase {"a pipe", 2, "不是普通文件"},
                           SCase {"missing", 7, "不存在"}, SCase {"out of range", 101, "不存在"}}) {
        CTimetableBackups backups(clock);
        dialog.Clear();
        // A yes is waiting, so a question asked by mistake would be answered and the restore would
        // go on. The checks below would then show both the question and the changed files.
        dialog.QueueYesNo(true);
        EXPECT_FALSE(backups.Restore(dialog, c.number, kept)) << c.what;
        EXPECT_TRUE(dialog.YesNoQuestions().empty()) << c.what;
        // One report per refusal, asserted first because front() needs it.
        ASSERT_EQ(dialog.Reports().size(), 1u) << c.what;
        EXPECT_NE(dialog.Reports().front().find(c.said), std::string::npos)
            << c.what << ": " << dialog.Reports().front();
        EXPECT_EQ(Files(), before) << c.what;
    }
}

TEST_F(TimetableBackupsTest, RestoreWithoutATimetableAddsNoBackup)
{
    folder.Write("COURSE_1.txt", TimetableOf(35));
    // The fixture has already written a timetable, so it is taken away to reach the case with
    // nothing to keep.
    std::filesystem::remove(folder.Path() / "COURSE.txt");
    CTimetableBackups backups(clock);
    EXPECT_FALSE(backups.Current().exists);
    dialog.Clear();
    dialog.QueueYesNo(true);
    ASSERT_TRUE(backups.Restore(dialog, 1, kept));
    // With no current timetable there is no second lesson count to give, and the question says so
    // instead.
    EXPECT_NE(dialog.YesNoQuestions().front().find("现在没有课程表"), std::string::npos);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), folder.ReadBytes("COURSE_1.txt"));
    EXPECT_EQ(Numbers(backups), (std::vector<int> {1}));
    // 0 replaces the initial -1: the restore succeeded, but there was no old timetable to keep.
    EXPECT_EQ(kept, 0);
}

TEST_F(TimetableBackupsTest, NoRoomForTheOldTimetableRefusesTheRestore)
{
    // Takes up every backup number, so the search for the lowest free one finds none.
    for (int n = 1; n <= CCourse::kBackupCount; ++n)
        folder.Write("COURSE_" + std::to_string(n) + ".txt", TimetableOf(35));
    const std::string now = folder.ReadBytes("COURSE.txt");
    CTimetableBackups backups(clock);
    dialog.Clear();
    dialog.QueueYesNo(true);
    // Backup 50 exists and holds 35 lessons, so the refusal can come only from the lack of a free
    // number.
    EXPECT_FALSE(backups.Restore(dialog, 50, kept));
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_NE(dialog.Reports().front().find("已有100个备份文件"),
              std::string::npos)
        << dialog.Reports().front();
    // The timetable must not be overwritten when it could not be kept first.
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), now);
}

TEST_F(TimetableBackupsTest, FailedWriteKeepsTheTimetableAndAddsNoBackup)
{
    // The old timetable is small enough to be kept, the backup too big to
    // be written.
    Build(TimetableOf(0));
    // Sixteen characters of subject in each of 35 lessons make this backup far larger than the
    // empty timetable.
    folder.Write("COURSE_1.txt", TimetableOf(35, "数学数学数学数学数学数学数学数学"));
    const auto before = Files();
    CTimetableBackups backups(clock);
    dialog.Clear();
    dialog.QueueYesNo(true);
    {
        // Ten bytes above the size of the current timetable: the copy of the old one fits, the
        // longer backup does not. The inner block ends the limit before the files are compared.
        const CFileSizeLimit limit(before.at("COURSE.txt").size() + 10);
        EXPECT_FALSE(backups.Restore(dialog, 1, kept));
    }
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_NE(dialog.Reports().front().find("写入文件"), std::string::npos)
        << dialog.Reports().front();
    // The copy made of the old timetable before the failed write must be gone too, since the
    // earlier map has no such entry.
    EXPECT_EQ(Files(), before);
}

TEST(TimetableBackupsTimeTest, TimeIsShownToTheMinute)
{
    // tm_mon counts from 0, so 8 is September. tm_isdst = -1 lets mktime decide on summer time,
    // which keeps the hour at 8 in the local zone. The 59 seconds show that the time is cut to the
    // minute, not rounded: 08:30, not 08:31.
    std::tm local {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 8;
    local.tm_mday = 1;
    local.tm_hour = 8;
    local.tm_min = 30;
    local.tm_sec = 59;
    local.tm_isdst = -1;
    EXPECT_EQ(CTimetableBackups::TimeText(std::mktime(&local)), "2026-09-01 08:30");
}

} // namespace
