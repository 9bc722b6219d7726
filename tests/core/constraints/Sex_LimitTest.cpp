#include "constraints/Sex_Limit.h"
#include "constraints/Sex_Limit_Element.h"
#include "foundation/Messages.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace constraint_test;

namespace {

class Sex_LimitTest : public ::testing::Test {
protected:
    void WriteLimits(const std::string& sections)
    {
        folder.Write(CSex_Limit::kFileName, "<xbys>\n" + sections + "</xbys>\n");
    }
    static Cells Forbidden(const CSex_Limit& table, const std::string& sex, int threshold = 1)
    {
        return CellsWhere(
            [&](int day, int period) { return table.CanPlace(sex, day, period, threshold); },
            false);
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(Sex_LimitTest, ReadsMenThenWomen)
{
    // The women's section first in the file: the elements keep their order.
    WriteLimits(LevelSection(1) + Section("女", "禁止", {{5, 7}}) + Section("男", "禁止", {{1, 1}, {2, 1}}));
    CSex_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetLevel(), 1);
    EXPECT_EQ(table.GetCount(), 2);
    const CSex_Limit_Element* element = nullptr;
    ASSERT_TRUE(table.Find("男", element));
    EXPECT_EQ(element->m_Sex, "男");
    EXPECT_EQ(CellsWith(*element, 1), (Cells {{1, 1}, {2, 1}}));

    // Day 5, period 7 only, and only for women.
    EXPECT_EQ(Forbidden(table, "女"), (Cells {{5, 7}}));
    EXPECT_EQ(Forbidden(table, "男"), (Cells {{1, 1}, {2, 1}}));
    for (const std::string other : {"", "男 ", "其他"}) {
        EXPECT_FALSE(table.Find(other, element));
        EXPECT_TRUE(Forbidden(table, other).empty());
    }
}

TEST_F(Sex_LimitTest, LevelAndRange)
{
    struct Case {
        int level;
        int threshold;
        bool binds;
    };
    const Case cases[] = {{0, 1, false}, {-1, 1, false}, {1, 1, true}, {1, 2, false}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", threshold " << c.threshold);
        WriteLimits(Section("女", "禁止", {{3, 4}}) + LevelSection(c.level));
        CSex_Limit table(dialog);
        EXPECT_EQ(Forbidden(table, "女", c.threshold), (c.binds ? Cells {{3, 4}} : Cells {}));
        for (const auto& [day, period] : {std::pair {6, 1}, {1, 8}, {-1, 1}})
            EXPECT_EQ(table.CanPlace("女", day, period, c.threshold), !c.binds);
    }
}

TEST_F(Sex_LimitTest, OnlyTheExactWordForbids)
{
    WriteLimits(LevelSection(1) + "<男>\n" + Row(1, {"禁止 ", "允许", "", " 禁止", "禁止"})
                + EmptyRows(2) + "</男>\n");
    CSex_Limit table(dialog);
    EXPECT_EQ(Forbidden(table, "男"), (Cells {{5, 1}}));
    EXPECT_TRUE(Forbidden(table, "女").empty()); // no section: free everywhere
}

TEST_F(Sex_LimitTest, MissingFile)
{
    CSex_Limit table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetLevel(), -1);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::MissingFile(folder.PathOf("XBYS.txt"))});
    EXPECT_TRUE(table.CanPlace("男", 1, 1, -5));
}

TEST_F(Sex_LimitTest, TheFileMustEndWithinTheLineLimit)
{
    // Lines before the outer end tag count: "</xbys>" on line 1999 is
    // read, on line 2000 it is not, and the file is damaged.
    for (int endLine : {1999, 2000}) {
        SCOPED_TRACE(endLine);
        // "<xbys>", blank lines, the Level section (3 lines), the section of
        // 男 (9 lines), "</xbys>".
        const std::string blanks(static_cast<std::size_t>(endLine - 14), '\n');
        WriteLimits(blanks + LevelSection(2) + Section("男", "禁止", {{2, 2}}));
        for (auto answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
            dialog.Clear();
            dialog.QueueDamaged(answer);
            CSex_Limit table(dialog);
            const bool damaged = endLine == 2000;
            EXPECT_EQ(dialog.DamagedQuestions(),
                      damaged ? std::vector<std::string> {wug::msg::DamagedFile(
                                    folder.PathOf("XBYS.txt"), 0,
                                    wug::msg::LineLimitReached(1999, "</xbys>"))}
                              : std::vector<std::string> {});
            const bool valid = !damaged || answer == EDamageAnswer::Ignore;
            EXPECT_EQ(table.IsValid(), valid);
            // Abort reads nothing; Ignore reads what the file holds.
            EXPECT_EQ(table.GetLevel(), valid ? 2 : -1);
            EXPECT_EQ(table.GetCount(), valid ? 2 : 0);
            EXPECT_EQ(Forbidden(table, "男"), (valid ? Cells {{2, 2}} : Cells {}));
        }
    }
}

} // namespace
