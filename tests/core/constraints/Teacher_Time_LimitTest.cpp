/*
 * Checks CTeacher_Time_Limit, which reads the periods blocked for single teachers, and
 * CTeacherTimeFile, which writes the same file. The constructor reads one section per entry and
 * keeps them in file order; BlockedWeek joins those of one teacher into a bit mask, provided the
 * level reaches the threshold. For the way back, ContentOf turns a table into plain content,
 * Format makes its text and Write stores it.
 */
#include "constraints/TeacherTimeFile.h"
#include "constraints/Teacher_Time_Limit.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace constraint_test;

namespace {

class Teacher_Time_LimitTest : public ::testing::Test {
protected:
    // With closed set to false the outer end tag is left out, which makes the file a damaged one.
    void WriteLimits(const std::string& sections, bool closed = true)
    {
        folder.Write(CTeacher_Time_Limit::kFileName,
                     "<jssjys>\n" + sections + (closed ? "</jssjys>\n" : ""));
    }
    // Unpacks the week's mask into cells, so that a failed comparison shows days and periods
    // instead of a number. SlotBit counts both from 1.
    static Cells Blocked(const CTeacher_Time_Limit& table, const std::string& id, int threshold = 1)
    {
        Cells cells;
        const wug::WeekMask mask = table.BlockedWeek(id, threshold);
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period)
                if (mask & wug::SlotBit(day, period))
                    cells.insert({day, period});
        return cells;
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(Teacher_Time_LimitTest, AMissingFileBlocksNothingAndSaysNothing)
{
    CTeacher_Time_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_FALSE(table.IsPresent());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_TRUE(table.Sections().empty());
    // The threshold of -5 is there so that a low level cannot be the reason for the empty result.
    EXPECT_TRUE(Blocked(table, "017", -5).empty());
}

TEST_F(Teacher_Time_LimitTest, OneSectionPerTeacherNumber)
{
    // 017 has two sections with another teacher's between them, so they can only be joined by
    // number and not because they are neighbours.
    WriteLimits(LevelSection(1) + Section("017", "禁止", {{1, 1}, {2, 1}, {5, 7}})
                + Section("018", "允许", {{3, 3}}) + Section("017", "禁止", {{4, 2}}));
    CTeacher_Time_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(table.IsPresent());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetLevel(), 1);
    ASSERT_EQ(table.Sections().size(), 3U);
    EXPECT_EQ(table.Sections()[0].teacherId, "017");
    EXPECT_EQ(table.Sections()[0].line, 5); // the outer tag and the Level section before it
    EXPECT_EQ(table.Sections()[1].teacherId, "018");
    // Only 禁止 blocks; the sections of one number add up.
    EXPECT_EQ(Blocked(table, "017"), (Cells {{1, 1}, {2, 1}, {5, 7}, {4, 2}}));
    EXPECT_TRUE(Blocked(table, "018").empty());
    // Numbers are compared as text: "17" is not "017" and has nothing blocked.
    EXPECT_TRUE(Blocked(table, "17").empty());
}

TEST_F(Teacher_Time_LimitTest, TheLevelDecidesWhetherItBinds)
{
    struct SCase {
        int level;
        int threshold;
        bool binds;
    };
    // Levels below, equal to and above the threshold: 3 against 4 does not bind, 1 against 1 and 5
    // against 4 do.
    for (const SCase& c : {SCase {0, 1, false}, SCase {-1, 1, false}, SCase {1, 1, true},
                           SCase {3, 4, false}, SCase {5, 4, true}}) {
        WriteLimits(LevelSection(c.level) + Section("A", "禁止", {{2, 3}}));
        CTeacher_Time_Limit table(dialog);
        // The one mark in the file gives a single cell when the limit binds and none otherwise.
        EXPECT_EQ(Blocked(table, "A", c.threshold).size(), c.binds ? 1U : 0U) << c.level;
    }
}

// The file's end, or the Level section's, not met: the damaged-file
// question; Abort leaves no blocked period and an invalid table, Ignore
// what was read.
TEST_F(Teacher_Time_LimitTest, ADamagedFileAsksTheQuestion)
{
    const std::string path = CDataFolder::PathOf(CTeacher_Time_Limit::kFileName);
    struct SCase {
        const char* what;
        std::string text;
        bool closed;
        EDamageAnswer answer;
        bool valid;
        std::size_t sections;
        int line;
        std::string damage;
    };
    const std::string body = Section("A", "禁止", {{2, 3}});
    const std::string noEnd = wug::msg::MissingCloseTag("</jssjys>");
    const std::string noLevel = wug::msg::MissingSection("<Level>");
    for (const SCase& c :
         {SCase {"no outer end", LevelSection(1) + body, false, EDamageAnswer::Abort, false, 0, 0, noEnd},
          SCase {"no outer end", LevelSection(1) + body, false, EDamageAnswer::Ignore, true, 1, 0, noEnd},
          SCase {"no level", body, true, EDamageAnswer::Abort, false, 0, 11, noLevel}}) {
        WriteLimits(c.text, c.closed);
        CScriptedDialog asked;
        asked.QueueDamaged(c.answer);
        CTeacher_Time_Limit table(asked);
        EXPECT_EQ(asked.DamagedQuestions(),
                  std::vector<std::string> {wug::msg::DamagedFile(path, c.line, c.damage)})
            << c.what;
        EXPECT_EQ(table.IsValid(), c.valid) << c.what;
        EXPECT_EQ(table.Sections().size(), c.sections) << c.what;
    }
}

TEST_F(Teacher_Time_LimitTest, ALineThatIsNotGbkIsReportedWithItsLine)
{
    folder.WriteBytes(CTeacher_Time_Limit::kFileName,
                      "<jssjys>\r\n<Level>\r\n1\r\n</Level>\r\n<A>\r\n\t\xff\xff\t\r\n</A>\r\n</jssjys>\r\n");
    CTeacher_Time_Limit table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::BadEncoding(CDataFolder::PathOf(CTeacher_Time_Limit::kFileName), 6)});
}

// What the writer stores reads back as it was, and the text is laid out
// line for line as the sex rule's file.
TEST_F(Teacher_Time_LimitTest, TheWriterStoresWhatTheReaderReads)
{
    STeacherTimeContent content;
    content.level = 2;
    // Each mask is an OR of SlotBit(day, period): 017 is blocked in period 1 on days 1 and 2.
    content.teachers = {{"017", wug::SlotBit(1, 1) | wug::SlotBit(2, 1)},
                        {"003", 0}, // nothing blocked: left out
                        {"005", wug::SlotBit(5, 7)}};
    ASSERT_TRUE(CTeacherTimeFile::Write(dialog, content));
    EXPECT_TRUE(dialog.Silent());
    // A row is one period: its name, then five day fields, each closed by a tab. Both marks of 017
    // therefore stand in the first row, and the other six rows are written although they are
    // empty.
    const std::string expected = "<jssjys>\r\n<Level>\r\n2\r\n</Level>\r\n<017>\r\n"
                                 "\t第一节\t禁止\t禁止\t\t\t\t\r\n"
                                 "\t第二节\t\t\t\t\t\t\r\n\t第三节\t\t\t\t\t\t\r\n"
                                 "\t第四节\t\t\t\t\t\t\r\n\t第五节\t\t\t\t\t\t\r\n"
                                 "\t第六节\t\t\t\t\t\t\r\n\t第七节\t\t\t\t\t\t\r\n</017>\r\n";
    // Only the beginning is compared, up to the end of 017's section; the section of 005 and the
    // outer end tag come after it.
    EXPECT_EQ(folder.ReadUtf8(CTeacher_Time_Limit::kFileName).substr(0, expected.size()), expected);

    CTeacher_Time_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    STeacherTimeContent stored = content;
    // Takes out 003, the second entry. It has no blocked period and was not written, so it cannot
    // come back from the file. The rest must return in the same order.
    stored.teachers.erase(stored.teachers.begin() + 1);
    EXPECT_EQ(CTeacherTimeFile::ContentOf(table), stored);
    // Both texts agree although content still has 003, because Format leaves out a teacher with an
    // empty mask.
    EXPECT_EQ(CTeacherTimeFile::Format(CTeacherTimeFile::ContentOf(table)), CTeacherTimeFile::Format(content));
}

} // namespace
