// 代课统计 counted from the records: per teacher the lessons covered, given
// away and exchanged, for the range and for each month it touches.
#include "core/engine/CoverTestSupport.h"

#include "engine/CoverTally.h"

#include <ostream>

// A row as a failure shows it.
void PrintTo(const SCoverTallyRow& row, std::ostream* out)
{
    *out << row.teacherId << "/" << row.name << " " << row.covered << " " << row.givenAway << " " << row.exchanged;
}

namespace {

using namespace cover_test;

class CoverTallyTest : public CoverTest {};

TEST_F(CoverTallyTest, CountsTheRecordsOfTheRangeByTeacherAndMonth)
{
    Build();
    records = {
        Cover("2027-02-14", 1, 1, 1, "数学", "T1", "T2"),                  // before the range
        Cover("2027-02-15", 1, 1, 1, "数学", "T1", "T2"),                  // T2 covers, T1 gives
        Cover("2027-02-26", 2, 1, 1, "数学", "T1", "T3"),                  // T3 covers, T1 gives
        Cover("2027-03-01", 3, 1, 1, "数学", "T1", "", ECoverKind::SelfStudy), // T1 gives
        Cover("2027-03-02", 1, 1, 2, "英语", "T10", "T2"),                 // T2 covers, T10 gives
        Cover("2027-03-03", 4, 1, 1, "数学", "T1", "T4", ECoverKind::Exchange, "2027-03-05", 1),
        Cover("2027-04-01", 1, 1, 1, "数学", "T1", "T2"),                  // after the range
    };
    const CCoverTally tally(records, course->Teachers(), D("2027-02-15"), D("2027-03-31"));
    const auto& range = tally.Range();
    EXPECT_EQ(range.caption, "2027-02-15 至 2027-03-31");
    // By number, byte for byte where numbers are not all digits; T10 has
    // no record in JSDAWH.txt and so no name.
    const std::vector<SCoverTallyRow> expected = {
        {"T1", "王芳", 0, 3, 1}, {"T10", "", 0, 1, 0}, {"T2", "李雷", 2, 0, 0},
        {"T3", "张伟", 1, 0, 0}, {"T4", "赵敏", 0, 0, 1},
    };
    EXPECT_EQ(range.rows, expected);
    EXPECT_EQ(range.Total().covered, 3);
    EXPECT_EQ(range.Total().givenAway, 4);
    EXPECT_EQ(range.Total().exchanged, 2);

    ASSERT_EQ(tally.Months().size(), 2u);
    const SCoverTallySpan& february = tally.Months()[0];
    EXPECT_EQ(february.caption, "2027年2月");
    EXPECT_EQ(february.from, D("2027-02-15")); // cut to the range
    EXPECT_EQ(february.to, D("2027-02-28"));
    EXPECT_EQ(february.rows, (std::vector<SCoverTallyRow> {{"T1", "王芳", 0, 2, 0}, {"T2", "李雷", 1, 0, 0},
                                                           {"T3", "张伟", 1, 0, 0}}));
    const SCoverTallySpan& march = tally.Months()[1];
    EXPECT_EQ(march.from, D("2027-03-01"));
    EXPECT_EQ(march.to, D("2027-03-31"));
    EXPECT_EQ(march.Total().givenAway, 2);

    const std::string text = tally.Text();
    EXPECT_NE(text.find("代课统计 2027-02-15 至 2027-03-31\n编号\t姓名\t代课节数\t被代课节数\t调课节数\n"
                        "T1\t王芳\t0\t3\t1\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t合计\t3\t4\t2\n"), std::string::npos);
    EXPECT_NE(text.find("代课统计 2027年3月\n"), std::string::npos);
}

TEST_F(CoverTallyTest, ARangeWithoutRecordsHasOnlyTotals)
{
    Build();
    const CCoverTally tally(records, course->Teachers(), D("2027-03-01"), D("2027-03-31"));
    EXPECT_TRUE(tally.Range().rows.empty());
    ASSERT_EQ(tally.Months().size(), 1u);
    EXPECT_EQ(tally.Range().Total(), SCoverTallyRow {});
}

} // namespace
