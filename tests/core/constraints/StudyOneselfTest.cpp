#include "constraints/StudyOneself.h"
#include "foundation/Messages.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace constraint_test;

namespace {

class StudyOneselfTest : public ::testing::Test {
protected:
    void WriteStudy(const std::string& sections)
    {
        folder.Write(CStudyOneself::kFileName, "<zxkys>\n" + sections + "</zxkys>\n");
    }
    static Cells Marked(const CStudyOneself& table, int threshold)
    {
        return CellsWhere(
            [&](int day, int period) { return table.IsSelfStudy(day, period, threshold); }, true);
    }

    CTempDataFolder folder;
    CMendingDialog dialog;
};

TEST_F(StudyOneselfTest, MarksBindOnlyFromTheirLevel)
{
    struct Case {
        int level;
        int threshold;
        bool binds;
    };
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {0, 0, true}, {-1, 0, false}, {3, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", threshold " << c.threshold);
        WriteStudy(LevelSection(c.level) + Section("zxk", "自习课", {{2, 3}}));
        CStudyOneself table(dialog);
        EXPECT_TRUE(table.IsValid());
        EXPECT_EQ(table.GetLevel(), c.level);
        EXPECT_EQ(Marked(table, c.threshold), (c.binds ? Cells {{2, 3}} : Cells {}));
    }
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(StudyOneselfTest, OutsideTheWeekIsNoSelfStudy)
{
    WriteStudy(LevelSection(1) + "<zxk>\n" + Row(1, {"自习课", "自习课", "自习课", "自习课", "自习课"})
               + EmptyRows(2) + "</zxk>\n");
    CStudyOneself table(dialog);
    EXPECT_TRUE(table.IsSelfStudy(1, 1, 1));
    EXPECT_TRUE(table.IsSelfStudy(5, 1, 1));
    for (const auto& [day, period] : {std::pair {0, 1}, {1, 0}, {6, 1}, {1, 8}, {-1, 1}})
        EXPECT_FALSE(table.IsSelfStudy(day, period, 1));
}

TEST_F(StudyOneselfTest, OnlyTheExactWordMarks)
{
    WriteStudy(LevelSection(1) + "<zxk>\n" + Row(1, {"自习课 ", "自习", "", "允许", "自习课"})
               + EmptyRows(2) + "</zxk>\n");
    CStudyOneself table(dialog);
    EXPECT_EQ(Marked(table, 1), (Cells {{5, 1}}));
}

TEST_F(StudyOneselfTest, MissingFile)
{
    CStudyOneself table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.GetLevel(), -1);
    EXPECT_TRUE(Marked(table, -1).empty());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::MissingFile(folder.PathOf("ZCKYS.txt"))});
}

TEST_F(StudyOneselfTest, SectionWithoutItsEndTagAsksTheQuestion)
{
    // Level 1; the section's first row, then the file ends.
    const std::string open = "<zxkys>\n" + LevelSection(1) + "<zxk>\n" + Row(1, {"自习课", "", "", "", ""});
    struct Case {
        EDamageAnswer answer;
        bool valid;
        Cells marked; // Abort reads nothing, Ignore what there is
    };
    for (const auto& c : {Case {EDamageAnswer::Abort, false, {}},
                          Case {EDamageAnswer::Ignore, true, {{1, 1}}}}) {
        dialog.Clear();
        dialog.QueueDamaged(c.answer);
        folder.Write(CStudyOneself::kFileName, open);
        CStudyOneself table(dialog);
        EXPECT_EQ(table.IsValid(), c.valid);
        EXPECT_EQ(Marked(table, 1), c.marked);
        EXPECT_EQ(dialog.DamagedQuestions(),
                  std::vector<std::string> {wug::msg::DamagedFile(
                      folder.PathOf("ZCKYS.txt"), 0, wug::msg::SectionNotClosed("<zxk>", "</zxk>"))});
    }
}

TEST_F(StudyOneselfTest, RetryStartsFromAClearedGrid)
{
    folder.Write(CStudyOneself::kFileName,
                 LevelSection(1) + "<zxk>\n" + Row(1, {"自习课", "", "", "", ""}));
    dialog.mend = [&] { WriteStudy(LevelSection(1) + Section("zxk", "自习课", {{4, 6}})); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    CStudyOneself table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(Marked(table, 1), (Cells {{4, 6}}));
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

TEST_F(StudyOneselfTest, NoLevelSection)
{
    WriteStudy(Section("zxk", "自习课", {{2, 3}}));
    {
        CStudyOneself table(dialog); // Abort: the grid is not read
        EXPECT_FALSE(table.IsValid());
        EXPECT_TRUE(Marked(table, -1).empty());
    }
    dialog.Clear();
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    CStudyOneself table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetLevel(), -1);
    EXPECT_TRUE(Marked(table, 1).empty()); // the constraint is off
    EXPECT_EQ(Marked(table, -1), (Cells {{2, 3}}));
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

} // namespace
