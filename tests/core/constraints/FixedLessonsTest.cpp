/*
 * Checks the table of lessons fixed to a cell of the timetable: reading its file, changing it in
 * memory, and storing it again. The tests write a file into a temporary folder, build the table on
 * it and compare lessons, bytes on disk and the dialog's questions. Changes reach the disk through
 * Store, and a second table built afterwards shows what was really written.
 */
#include "constraints/FixedLessons.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

class FixedLessonsTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

// Sets every part of a lesson but its line, which comes from the reading of a file.
SFixedLesson Lesson(const std::string& grade, int classNo, int day, int period,
                    const std::string& subject, const std::string& teacher)
{
    SFixedLesson lesson;
    lesson.gradeName = grade;
    lesson.classNo = classNo;
    lesson.day = day;
    lesson.period = period;
    lesson.subject = subject;
    lesson.teacherId = teacher;
    return lesson;
}

TEST_F(FixedLessonsTest, AMissingFileFixesNothingAndSaysNothing)
{
    const CFixedLessons fixed(dialog);
    EXPECT_TRUE(fixed.IsValid());
    EXPECT_FALSE(fixed.IsPresent());
    EXPECT_TRUE(fixed.Lessons().empty());
    EXPECT_TRUE(dialog.Silent());
}

// Lessons added and removed are stored at once, GBK with CR LF on disk, and
// read back with their lines; a cell fixed twice keeps the later lesson.
TEST_F(FixedLessonsTest, AddRemoveAndStoreReadBackByteForByte)
{
    folder.Write(CFixedLessons::kFileName, "<gdkc>\n</gdkc>\n");
    CFixedLessons fixed(dialog);
    ASSERT_TRUE(fixed.IsPresent());
    fixed.Add(Lesson("初一", 3, 1, 7, "语文", "017"));
    fixed.Add(Lesson("初二", 1, 5, 1, "数学", "020"));
    // Grade, class, day and period make the cell. The later lesson takes the place of the first
    // one in the list, so 英语 is written before 数学 and not after it.
    fixed.Add(Lesson("初一", 3, 1, 7, "英语", "018")); // the same cell
    ASSERT_TRUE(fixed.Store());
    EXPECT_EQ(folder.ReadUtf8(CFixedLessons::kFileName),
              "<gdkc>\r\n\t初一\t3\t1\t7\t英语\t018\t\r\n\t初二\t1\t5\t1\t数学\t020\t\r\n</gdkc>\r\n");
    const std::string bytes = folder.ReadBytes(CFixedLessons::kFileName);
    EXPECT_NE(bytes.find("\xB3\xF5\xD2\xBB"), std::string::npos); // 初一 in GBK

    CFixedLessons again(dialog);
    ASSERT_EQ(again.Lessons().size(), 2U);
    EXPECT_TRUE(again.Lessons()[0].SameLesson(Lesson("初一", 3, 1, 7, "英语", "018")));
    EXPECT_EQ(again.Lessons()[0].line, 2);
    EXPECT_EQ(again.Lessons()[1].line, 3);
    ASSERT_NE(again.Find("初二", 1, 5, 1), nullptr);
    // The same class and day with another period is another cell, so nothing is found.
    EXPECT_EQ(again.Find("初二", 1, 5, 2), nullptr);

    EXPECT_TRUE(again.Remove("初一", 3, 1, 7));
    // The cell was emptied by the call before, and false tells the caller that nothing was there
    // to remove.
    EXPECT_FALSE(again.Remove("初一", 3, 1, 7));
    ASSERT_TRUE(again.Store());
    EXPECT_EQ(folder.ReadUtf8(CFixedLessons::kFileName), "<gdkc>\r\n\t初二\t1\t5\t1\t数学\t020\t\r\n</gdkc>\r\n");
    EXPECT_TRUE(dialog.Silent());
}

// A file without its end tag gets the damaged-file question: Abort leaves
// the table invalid and empty, Ignore keeps what was read.
TEST_F(FixedLessonsTest, ADamagedFileAsksAndAbortRefusesIt)
{
    const std::string path = CDataFolder::PathOf(CFixedLessons::kFileName);
    folder.Write(CFixedLessons::kFileName, "<gdkc>\n\t初一\t1\t1\t1\t语文\t017\t\n");
    dialog.QueueDamaged(EDamageAnswer::Abort);
    const CFixedLessons aborted(dialog);
    EXPECT_FALSE(aborted.IsValid());
    EXPECT_TRUE(aborted.Lessons().empty());
    ASSERT_EQ(dialog.DamagedQuestions().size(), 1U);
    EXPECT_EQ(dialog.DamagedQuestions().front(),
              wug::msg::DamagedFile(path, 0, wug::msg::MissingCloseTag("</gdkc>")));

    // The file is unchanged and is read anew by a second table, so the different outcome comes
    // from the answer alone.
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    const CFixedLessons ignored(dialog);
    EXPECT_TRUE(ignored.IsValid());
    EXPECT_EQ(ignored.Lessons().size(), 1U);
}

} // namespace
