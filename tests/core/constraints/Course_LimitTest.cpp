/*
 * Checks how CCourse_Limit loads KMKCYS.txt and answers whether a subject may stand in a given day
 * and period. A test writes the file into a temporary data folder, builds the table, whose
 * constructor does the reading, and compares the cells that CanPlace allows with an expected set.
 * The file has to be in place, and scripted answers queued, before the table is built. Damage is
 * put to the dialog as a question, while a missing file or undecodable text is only reported.
 */
#include "constraints/Course_Limit.h"
#include "constraints/Course_Limit_Element.h"
#include "foundation/Messages.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace constraint_test;

namespace {

class Course_LimitTest : public ::testing::Test {
protected:
    // An empty but readable lesson-count file. Without it the table reports the missing file and
    // ends up with no elements, as LessonCountTableUnusable shows, so the count of 15 and the
    // silent dialog would both fail.
    Course_LimitTest() { folder.Write("KSWH.txt", "<ksinfo>\n</ksinfo>\n"); }

    void WriteLimits(const std::string& sections)
    {
        folder.Write(CCourse_Limit::kFileName, "<kmks>\n" + sections + "</kmks>\n");
    }
    // The periods the table allows for a subject.
    static Cells Allowed(const CCourse_Limit& table, const std::string& subject, int threshold = 1)
    {
        // Asks CanPlace for each of the 35 cells, so the result reflects level, threshold and grid
        // together and not just the stored words.
        return CellsWhere(
            [&](int day, int period) { return table.CanPlace(subject, day, period, threshold); },
            true);
    }
    static Cells All() { return CellsWhere([](int, int) { return true; }, true); }
    // Every period from the third on.
    static Cells FromThirdPeriod()
    {
        return CellsWhere([](int, int period) { return period >= 3; }, true);
    }

    CTempDataFolder folder;
    CMendingDialog dialog;
};

TEST_F(Course_LimitTest, ReadsOneElementPerSubjectInListOrder)
{
    // Only three subjects get a section, yet 15 elements are expected: the elements come from the
    // subject list, not from the sections found in the file.
    WriteLimits(LevelSection(1) + Section("数学", "允许", FromThirdPeriod())
                + Section("语文", "允许", All()) + Section("体育", "允许", {{5, 7}}));
    CCourse_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetLevel(), 1);
    EXPECT_EQ(table.GetCount(), 15);

    const CCourse_Limit_Element* element = nullptr;
    ASSERT_TRUE(table.Find("数学", element));
    EXPECT_EQ(element->m_Subject, "数学");
    // A cell holding 允许 is stored as 1, so the elements can be compared with the same cell sets
    // that CanPlace is checked against.
    EXPECT_EQ(CellsWith(*element, 1), FromThirdPeriod());
    ASSERT_TRUE(table.Find("", element)); // the empty last entry of the list
    EXPECT_EQ(CellsWith(*element, 1), All());
    // Names are matched exactly: a trailing blank is enough to miss the element.
    EXPECT_FALSE(table.Find("数学 ", element));
    EXPECT_FALSE(table.Find("自习", element));

    EXPECT_EQ(Allowed(table, "数学"), FromThirdPeriod());
    EXPECT_EQ(Allowed(table, "语文"), All());
    EXPECT_EQ(Allowed(table, "体育"), (Cells {{5, 7}}));
    // A listed subject without a section and a subject without any element both come out
    // unrestricted, though for different reasons.
    EXPECT_EQ(Allowed(table, "英语"), All()); // no section
    EXPECT_EQ(Allowed(table, "自习"), All()); // no element
}

TEST_F(Course_LimitTest, TheLevelDecidesWhetherTheGridBinds)
{
    struct Case {
        std::string level; // the Level section's value lines
        int threshold;
        bool binds;
    };
    // The grid binds when the level is at least the threshold: level 1 binds at threshold 1 but
    // not at 2, and level -1 does not bind even at 0. The last case shows that blanks around the
    // number are accepted.
    const Case cases[] = {
        {"0\n", 1, false}, {"1\n", 1, true},   {"1\n", 2, false}, {"10\n", 1, true},
        {"0\n", 0, true},  {"-1\n", 0, false}, {" 5 \n", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level lines \"" << c.level << "\", threshold " << c.threshold);
        // Here the Level section follows the grid, where most tests put it first; both orders have
        // to load.
        WriteLimits(Section("数学", "允许", FromThirdPeriod()) + "<Level>\n" + c.level + "</Level>\n");
        CCourse_Limit table(dialog);
        EXPECT_EQ(Allowed(table, "数学", c.threshold), c.binds ? FromThirdPeriod() : All());
        // Outside the grid nothing may be placed while the table binds.
        for (const auto& [day, period] : {std::pair {6, 1}, {1, 8}, {-1, 3}, {2, -1}})
            EXPECT_EQ(table.CanPlace("数学", day, period, c.threshold), !c.binds);
    }
    // Checked once after the loop, as the dialog is shared: none of the seven files may have
    // raised a question or a report.
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(Course_LimitTest, WordsAndSectionsAreTakenExactly)
{
    // Each section differs in one detail from what the reader takes. In the first, 34 cells hold
    // the exact word and day 1, period 1 holds it with a trailing blank, so just that cell is
    // lost.
    WriteLimits(LevelSection(1)
                // A hand-written "允许 " forbids.
                + Section("数学", "允许 ", {{1, 1}}, "允许")
                + Section("语文", "允许", {{2, 2}})
                // A tag with a trailing blank is another subject's.
                + Section("英语 ", "允许", {{3, 3}})
                // Not in the subject list: never read.
                + Section("自习", "允许", {}));
    CCourse_Limit table(dialog);
    Cells mathAllowed = All();
    mathAllowed.erase({1, 1});
    EXPECT_EQ(Allowed(table, "数学"), mathAllowed);
    EXPECT_EQ(Allowed(table, "语文"), (Cells {{2, 2}}));
    // The section tagged with the trailing blank would have left one cell free. All 35 are free,
    // so it was not applied to 英语.
    EXPECT_EQ(Allowed(table, "英语"), All());
    EXPECT_EQ(Allowed(table, "自习"), All());
}

// A file that does not read whole is damaged where it stops reading
// right: the damaged-file question names the line; Abort leaves the table
// invalid and empty, so that no subject is freed by a section cut short.
TEST_F(Course_LimitTest, OddLayoutsAreDamage)
{
    // Six rows, so that a case adding its own first row reaches the full seven and only the flaw
    // in that row is at issue.
    const std::string row2to7 = EmptyRows(2);
    struct Case {
        const char* what;
        std::string text; // between "<kmks>" and "</kmks>"
        int line;
        std::string damage;
    };
    const Case cases[] = {
        {"a label in front of the first tab",
         LevelSection(1) + "<数学>\n第一节\t允许\t\t允许\t允许\t允许\t\n" + row2to7 + "</数学>\n", 6,
         wug::msg::DayCells(5, 4)},
        {"no final tab", LevelSection(1) + "<数学>\n\t第一节\t\t\t\t\t\n" + row2to7 + "</数学>\n", 6,
         wug::msg::DayCells(5, 4)},
        {"two rows",
         LevelSection(1) + "<数学>\n" + Row(1, {"", "", "", "", ""}) + Row(2, {"", "", "", "", ""})
             + "</数学>\n",
         8, wug::msg::RowCount("<数学>", 7, 2)},
        {"a section without its end tag",
         LevelSection(1) + "<语文>\n" + Row(1, {"", "允许", "允许", "允许", "允许"}), 7,
         wug::msg::SectionNotClosed("<语文>", "</语文>")},
        {"a section twice", LevelSection(1) + Section("语文", "允许", {}) + Section("语文", "允许", All()),
         14, wug::msg::RepeatedSection("<语文>")},
        {"two level lines", "<Level>\n3\n5\n</Level>\n", 5, wug::msg::LevelLines(2)},
        {"an empty level", "<Level>\n</Level>\n", 3, wug::msg::LevelLines(0)},
        {"a level that is no number", "<Level>\nabc\n</Level>\n", 3, wug::msg::NotInteger("abc")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        WriteLimits(k.text);
        // The dialog outlives each case, so earlier questions must be dropped before the list is
        // compared with a single expected entry.
        dialog.Clear();
        CCourse_Limit table(dialog); // Abort
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(dialog.DamagedQuestions(),
                  std::vector<std::string> {
                      wug::msg::DamagedFile(folder.PathOf("KMKCYS.txt"), k.line, k.damage)});
        EXPECT_TRUE(dialog.Reports().empty());
    }
}

TEST_F(Course_LimitTest, MissingFile)
{
    CCourse_Limit table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.GetCount(), 0);
    // The level stays at -1 when none was read. That is below threshold 0, so the CanPlace call at
    // the end of the test is not refused.
    EXPECT_EQ(table.GetLevel(), -1);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::MissingFile(folder.PathOf("KMKCYS.txt"))});
    EXPECT_TRUE(table.CanPlace("数学", 1, 1, 0));
}

TEST_F(Course_LimitTest, LevelSectionMissing)
{
    WriteLimits(Section("数学", "允许", FromThirdPeriod()));
    const std::string question = wug::msg::DamagedFile(folder.PathOf("KMKCYS.txt"), 11,
                                                       wug::msg::MissingSection("<Level>"));
    {
        CCourse_Limit table(dialog); // Abort
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(dialog.DamagedQuestions(), std::vector<std::string> {question});
    }
    // The file stays the same between retries, so each Retry meets the same damage and asks again.
    // Two retries followed by Ignore make three questions.
    for (int retries = 0; retries <= 2; ++retries) {
        dialog.Clear();
        for (int i = 0; i < retries; ++i)
            dialog.QueueDamaged(EDamageAnswer::Retry);
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        CCourse_Limit table(dialog);
        EXPECT_TRUE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 15);
        EXPECT_EQ(table.GetLevel(), -1);
        EXPECT_EQ(dialog.DamagedQuestions().size(), static_cast<std::size_t>(retries + 1));
        // Ignore keeps the grid but leaves the level at -1. At the default threshold of 1 nothing
        // binds; at -1 the grid does, which proves that it was read.
        EXPECT_EQ(Allowed(table, "数学"), All());
        EXPECT_EQ(Allowed(table, "数学", -1), FromThirdPeriod());
    }
}

TEST_F(Course_LimitTest, RetryReadsTheMendedFile)
{
    // The Level section lacks its end tag, which is the damage that brings up the question.
    WriteLimits(Section("数学", "允许", FromThirdPeriod()) + "<Level>\n0\n");
    // Must be set before the table is built, since the question comes up inside the constructor.
    // The file is replaced before the answer is returned, so Retry already finds the new text.
    dialog.mend = [&] { WriteLimits(LevelSection(2) + Section("数学", "允许", {{1, 1}})); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    CCourse_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetLevel(), 2);
    // Level 2 meets threshold 2, and the one free cell exists only in the replaced file; the old
    // grid allowed 25.
    EXPECT_EQ(Allowed(table, "数学", 2), (Cells {{1, 1}}));
}

TEST_F(Course_LimitTest, LessonCountTableUnusable)
{
    // Takes away the file the fixture wrote, before the table is built.
    std::filesystem::remove(folder.PathOf("KSWH.txt"));
    WriteLimits(LevelSection(1) + Section("数学", "允许", {}));
    CCourse_Limit table(dialog);
    // The table counts as valid although it holds no elements. The file forbids 数学 in every cell,
    // but without an element to hold that grid nothing is refused.
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(dialog.Reports(),
              (std::vector<std::string> {wug::msg::MissingFile(folder.PathOf("KSWH.txt")),
                                         "课程表类初始化不成功"}));
    EXPECT_EQ(Allowed(table, "数学"), All());
}

TEST_F(Course_LimitTest, TextThatIsNotGbk)
{
    // Level at the top, then a line that is not GBK inside the first
    // subject's section: reported once, with its line number.
    folder.WriteBytes(CCourse_Limit::kFileName,
                      "<kmks>\r\n<Level>\r\n1\r\n</Level>\r\n<\xd5\xfe\xd6\xce>\r\n\t\xff\xfe\t\r\n");
    CCourse_Limit table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::BadEncoding(folder.PathOf("KMKCYS.txt"), 6)});
    // Undecodable text is reported and not asked about, so there is no Retry or Ignore here.
    EXPECT_TRUE(dialog.DamagedQuestions().empty());
}

} // namespace
