#include "constraints/GridFileReader.h"
#include "constraints/Table.h"
#include "foundation/Messages.h"
#include "foundation/TextRules.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace constraint_test;
using EOutcome = CGridFileReader::EOutcome;
using EOnDamage = CGridFileReader::EOnDamage;

namespace {

constexpr const char* kFile = "GRID.txt";

class GridFileReaderTest : public ::testing::Test {
protected:
    CGridFileReader Reader(int limit = CGridFileReader::kTableLineLimit)
    {
        return CGridFileReader(dialog, folder.PathOf(kFile), limit);
    }
    // Reads the section "s" with the marker "X" setting 1 over a default 0.
    EOutcome ReadMarks(CTable& table, EOnDamage onDamage = EOnDamage::Quiet)
    {
        return Reader().ReadGrid("<s>", "</s>", 0, CGridFileReader::SWordRule::Marked("X", 1),
                                 onDamage, table);
    }
    std::string Lines(int count, const std::string& line = "filler")
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line + "\n";
        return text;
    }

    CTempDataFolder folder;
    CMendingDialog dialog;
};

TEST_F(GridFileReaderTest, RowLinesAreCutIntoDayCells)
{
    struct Case {
        const char* what;
        std::string rows;
        Cells marked;
    };
    const Case cases[] = {
        {"rows as the form writes them",
         Row(1, {"X", "", "", "", ""}) + Row(2, {"", "", "", "", ""}) + Row(3, {"", "", "", "", "X"}),
         {{1, 1}, {5, 3}}},
        {"a label instead of the first tab shifts every day by one",
         "第一节\t\tX\t\t\tX\t\n", {{1, 1}, {4, 1}}},
        {"without the final tab the fifth day is lost", "\t第一节\tX\t\t\t\tX\n", {{1, 1}}},
        {"a blank line is a row and labels do not matter",
         "\n\t第七节\tX\t\t\t\t\t\n", {{1, 2}}},
        {"rows after the seventh are ignored",
         Lines(6, "") + Row(7, {"", "", "X", "", ""}) + Row(1, {"X", "X", "X", "X", "X"}), {{3, 7}}},
        {"words are compared whole", Row(1, {"X ", " X", "x", "X", "XX"}), {{4, 1}}},
        {"cells after the fifth day are ignored", "\t第一节\t\t\t\t\t\tX\t\n", {}},
        {"text outside the tabs is no cell", "X\t第一节\t\t\t\t\t\tX\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Clear();
        folder.Write(kFile, "<g>\n<s>\n" + c.rows + "</s>\n</g>\n");
        CTable table;
        EXPECT_EQ(ReadMarks(table), EOutcome::Completed);
        EXPECT_EQ(CellsWith(table, 1), c.marked);
        EXPECT_EQ(CellsWith(table, 0).size() + c.marked.size(), 35u);
        EXPECT_TRUE(dialog.Silent());
    }
}

TEST_F(GridFileReaderTest, WhichLinesMakeTheSection)
{
    struct Case {
        const char* what;
        std::string text;
        EOutcome outcome;
        Cells marked;
    };
    const Case cases[] = {
        {"two sections of the same name: the first one counts",
         Section("s", "X", {{1, 1}}) + Section("s", "X", {{2, 2}}), EOutcome::Completed, {{1, 1}}},
        {"a start tag with a trailing blank opens nothing, and the end tag met first is damage",
         "<s> \n" + Row(1, {"X", "", "", "", ""}) + "</s>\n", EOutcome::RanOut, {}},
        {"an end tag with a trailing blank ends nothing",
         "<s>\n" + Row(1, {"X", "", "", "", ""}) + "</s> \n" + Row(1, {"", "", "X", "", ""}),
         EOutcome::RanOut, {{1, 1}, {3, 3}}},
        {"a section without its end tag runs to the end of the file",
         "<s>\n" + Row(1, {"X", "", "", "", ""}) + "</g>\n" + Row(3, {"", "", "X", "", ""}),
         EOutcome::RanOut, {{1, 1}, {3, 3}}},
        {"no section at all", Section("t", "X", {{1, 1}}), EOutcome::RanOut, {}},
        {"a section name is compared whole", Section("s ", "X", {{1, 1}}), EOutcome::RanOut, {}},
        {"rows before the start tag are not read",
         Row(1, {"X", "", "", "", ""}) + Section("s", "X", {{5, 5}}), EOutcome::Completed, {{5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write(kFile, c.text);
        CTable table;
        EXPECT_EQ(ReadMarks(table), c.outcome);
        EXPECT_EQ(CellsWith(table, 1), c.marked);
        EXPECT_TRUE(dialog.Silent());
    }
}

TEST_F(GridFileReaderTest, DefaultAndUnmarkedRule)
{
    // The default goes into every used cell first; with an Unmarked rule any
    // word but the marker, the empty one included, sets the cell.
    folder.Write(kFile, "<s>\n" + Row(1, {"允许", "", "允许 ", "禁止", "允许"}) + "</s>\n");
    CTable table;
    table.Fill(0);
    EXPECT_EQ(Reader().ReadGrid("<s>", "</s>", 1, CGridFileReader::SWordRule::Unmarked("允许", 0),
                                EOnDamage::Quiet, table),
              EOutcome::Completed);
    EXPECT_EQ(CellsWith(table, 0), (Cells {{2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(CellsWith(table, 1).size(), 32u);
}

TEST_F(GridFileReaderTest, MissingFileIsReportedAndTheGridKeepsItsDefault)
{
    for (auto onDamage : {EOnDamage::Quiet, EOnDamage::Ask, EOnDamage::Report}) {
        dialog.Clear();
        CTable table;
        EXPECT_EQ(Reader().ReadGrid("<s>", "</s>", 1, CGridFileReader::SWordRule::Marked("X", 0),
                                    onDamage, table),
                  EOutcome::Missing);
        EXPECT_EQ(CellsWith(table, 1).size(), 35u);
        EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder.PathOf(kFile))});
        EXPECT_TRUE(dialog.DamagedQuestions().empty());
    }
    EXPECT_FALSE(Reader().CanOpen());
    folder.Write(kFile, "");
    EXPECT_TRUE(Reader().CanOpen());
}

TEST_F(GridFileReaderTest, TheAwaitedLineMustBeWithinTheLineLimit)
{
    struct Case {
        int limit;
        int endLine; // the line of "</Level>"
        bool damaged;
    };
    const Case cases[] = {
        {5, 5, false},
        {5, 6, true},
        {CGridFileReader::kTableLineLimit, 1999, false},
        {CGridFileReader::kTableLineLimit, 2000, true},
        {9999, 9999, false},
        {9999, 10000, true},
    };
    const auto Limit = [&](int limit) {
        return wug::msg::DamagedFile(folder.PathOf(kFile), 0,
                                     wug::msg::LineLimitReached(limit, "</Level>"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", end tag at " << c.endLine);
        // Lines before the section count as well.
        folder.Write(kFile, Lines(c.endLine - 3) + "<Level>\n4\n</Level>\n");
        for (auto onDamage : {EOnDamage::Quiet, EOnDamage::Ask, EOnDamage::Report}) {
            dialog.Clear();
            const auto outcome = Reader(c.limit).ReadSection(
                "<Level>", "</Level>", onDamage, {}, {},
                [](const std::string&) { return CGridFileReader::EStep::Continue; });
            if (!c.damaged) {
                EXPECT_EQ(outcome, EOutcome::Completed);
                EXPECT_TRUE(dialog.Silent());
                continue;
            }
            switch (onDamage) {
            case EOnDamage::Quiet:
                EXPECT_EQ(outcome, EOutcome::RanOut);
                EXPECT_TRUE(dialog.Silent());
                break;
            case EOnDamage::Ask:
                EXPECT_EQ(outcome, EOutcome::Aborted); // the scripted answer
                EXPECT_EQ(dialog.DamagedQuestions(), std::vector<std::string> {Limit(c.limit)});
                EXPECT_TRUE(dialog.Reports().empty());
                break;
            case EOnDamage::Report:
                EXPECT_EQ(outcome, EOutcome::Damaged);
                EXPECT_EQ(dialog.Reports(), std::vector<std::string> {Limit(c.limit)});
                EXPECT_TRUE(dialog.DamagedQuestions().empty());
                break;
            }
        }
    }
}

TEST_F(GridFileReaderTest, LevelIsTheLastValueLine)
{
    struct Case {
        std::string values;
        int level;
    };
    const Case cases[] = {
        {"3\n5\n", 5}, {"1\n", 1}, {"  7\n", 7}, {"-1\n", -1}, {"+4x\n", 4},
        {"abc\n", 0},  {"\n", 0},  {"5\n\n", 0}, {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        folder.Write(kFile, "<kmks>\n" + Section("语文", "允许", {}) + "<Level>\n" + c.values
                                + "</Level>\n</kmks>\n");
        int level = 99;
        EXPECT_EQ(Reader().LoadLevel(level), EOutcome::Completed);
        EXPECT_EQ(level, c.level);
        EXPECT_TRUE(dialog.Silent());
    }
}

TEST_F(GridFileReaderTest, LevelWithoutItsEndTagAsksTheQuestion)
{
    struct Case {
        const char* what;
        std::string text;
        EDamageAnswer answer;
        EOutcome outcome;
        int level;
        std::string damage;
    };
    const Case cases[] = {
        {"no Level section, Ignore", "<xbys>\n</xbys>\n", EDamageAnswer::Ignore, EOutcome::Ignored, -1,
         wug::msg::MissingSection("<Level>")},
        {"no Level section, Abort", "<xbys>\n</xbys>\n", EDamageAnswer::Abort, EOutcome::Aborted, -1,
         wug::msg::MissingSection("<Level>")},
        {"open section, Ignore keeps the value", "<Level>\n4\n", EDamageAnswer::Ignore, EOutcome::Ignored, 4,
         wug::msg::MissingCloseTag("</Level>")},
        {"open section, Abort keeps the value", "<Level>\n4\n", EDamageAnswer::Abort, EOutcome::Aborted, 4,
         wug::msg::MissingCloseTag("</Level>")},
        // Not the end tag, so read as one more value line.
        {"end tag with a trailing blank", "<Level>\n4\n</Level> \n", EDamageAnswer::Ignore,
         EOutcome::Ignored, 0, wug::msg::MissingCloseTag("</Level>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Clear();
        dialog.QueueDamaged(c.answer);
        folder.Write(kFile, c.text);
        int level = 99;
        EXPECT_EQ(Reader().LoadLevel(level), c.outcome);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(dialog.DamagedQuestions(),
                  std::vector<std::string> {wug::msg::DamagedFile(folder.PathOf(kFile), 0, c.damage)});
        EXPECT_TRUE(dialog.Reports().empty());
    }
}

TEST_F(GridFileReaderTest, RetryReadsTheMendedFileFromAFreshStart)
{
    folder.Write(kFile, "<Level>\n7\n");
    dialog.mend = [&] { folder.Write(kFile, "<Level>\n</Level>\n"); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    int level = 99;
    EXPECT_EQ(Reader().LoadLevel(level), EOutcome::Completed);
    EXPECT_EQ(level, -1); // the 7 of the first pass is gone
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);

    dialog.Clear();
    folder.Write(kFile, "<s>\n" + Row(1, {"X", "", "", "", ""}));
    dialog.mend = [&] { folder.Write(kFile, Section("s", "X", {{2, 2}})); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    CTable table;
    EXPECT_EQ(ReadMarks(table, EOnDamage::Ask), EOutcome::Completed);
    EXPECT_EQ(CellsWith(table, 1), (Cells {{2, 2}}));
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

TEST_F(GridFileReaderTest, RetryAsksAgainWhileTheFileStaysDamaged)
{
    folder.Write(kFile, "<s>\n" + Row(1, {"X", "", "", "", ""}) + Row(2, {"", "X", "", "", ""}));
    dialog.QueueDamaged(EDamageAnswer::Retry);
    dialog.QueueDamaged(EDamageAnswer::Retry);
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    CTable table;
    EXPECT_EQ(ReadMarks(table, EOnDamage::Ask), EOutcome::Ignored);
    EXPECT_EQ(CellsWith(table, 1), (Cells {{1, 1}, {2, 2}}));
    EXPECT_EQ(dialog.DamagedQuestions().size(), 3u);
}

TEST_F(GridFileReaderTest, RetryOnAFileThatWentAwayReportsItMissing)
{
    folder.Write(kFile, "<Level>\n3\n");
    dialog.mend = [&] { std::filesystem::remove(folder.PathOf(kFile)); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    int level = 99;
    EXPECT_EQ(Reader().LoadLevel(level), EOutcome::Missing);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder.PathOf(kFile))});
}

TEST_F(GridFileReaderTest, TextThatIsNotGbkStopsTheReading)
{
    // Line 3 holds a lead byte without a valid trail byte.
    folder.WriteBytes(kFile, "<s>\r\n\t\xb5\xda\xd2\xbb\xbd\xda\tX\t\t\t\t\t\r\n\t\x81\x7f\t\r\n</s>\r\n");
    for (auto onDamage : {EOnDamage::Quiet, EOnDamage::Ask, EOnDamage::Report}) {
        dialog.Clear();
        CTable table;
        EXPECT_EQ(ReadMarks(table, onDamage), EOutcome::Unreadable);
        EXPECT_EQ(dialog.Reports(),
                  std::vector<std::string> {wug::msg::BadEncoding(folder.PathOf(kFile), 3)});
        EXPECT_TRUE(dialog.DamagedQuestions().empty());
        EXPECT_FALSE(CGridFileReader::IsValidOutcome(EOutcome::Unreadable));
    }
}

TEST_F(GridFileReaderTest, TheHandlerMayStopTheReading)
{
    // As the forms read a level: the first value line ends the reading.
    folder.Write(kFile, "<Level>\n3\n5\n</Level>\n");
    int level = -1;
    int opened = 0;
    const auto outcome = Reader(9999).ReadSection(
        "<Level>", "</Level>", EOnDamage::Ask, {}, [&] { ++opened; },
        [&](const std::string& line) {
            level = wug::Atoi(line);
            return CGridFileReader::EStep::Stop;
        });
    EXPECT_EQ(outcome, EOutcome::Completed);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(opened, 1);
}

// The layout a period-grid table needs before it reads any section: what
// the forms and the writers leave reads, anything cut short or out of
// place is damage at its line.
TEST_F(GridFileReaderTest, TheLayoutOfAWholeFile)
{
    const std::string week = Section("s", "X", {{1, 1}});
    const std::string eightRows = "<t>\n" + EmptyRows(1) + Row(8, {"", "", "", "", ""}) + "</t>\n";
    struct Case {
        const char* what;
        std::string text;
        int line; // of the damage; -1 when the file reads
        std::string damage;
        bool repeatsAllowed = false;
    };
    const Case cases[] = {
        {"as the forms store it", "<o>\n" + LevelSection(1) + week + "</o>\n", -1, ""},
        {"lines before the outer tag and blank lines between sections",
         "note\n<o>\n\n" + LevelSection(1) + "\n" + week + "</o>\nafter\n", -1, ""},
        {"rows after the seventh, shown by the forms", "<o>\n" + LevelSection(1) + eightRows + "</o>\n", -1, ""},
        {"a section twice where the sections are taken together",
         "<o>\n" + LevelSection(1) + week + week + "</o>\n", -1, "", true},
        {"a section twice", "<o>\n" + LevelSection(1) + week + week + "</o>\n", 14,
         wug::msg::RepeatedSection("<s>")},
        {"the level twice, even where sections may repeat",
         "<o>\n" + LevelSection(1) + LevelSection(2) + "</o>\n", 5, wug::msg::RepeatedSection("<Level>"), true},
        {"no outer start tag", LevelSection(1) + week + "</o>\n", 13, wug::msg::MissingOpenTag("<o>")},
        {"no outer end tag", "<o>\n" + LevelSection(1) + week, 0, wug::msg::MissingCloseTag("</o>")},
        {"no level", "<o>\n" + week + "</o>\n", 11, wug::msg::MissingSection("<Level>")},
        {"a line outside any section", "<o>\n" + LevelSection(1) + "x\n" + week + "</o>\n", 5,
         wug::msg::LineOutsideSection()},
        {"an end tag outside any section", "<o>\n" + LevelSection(1) + "</s>\n</o>\n", 5,
         wug::msg::StrayEndTag("</s>")},
        {"a section cut at the file's end", "<o>\n" + LevelSection(1) + "<s>\n" + Row(1, {"", "", "", "", ""}), 0,
         wug::msg::SectionNotClosed("<s>", "</s>")},
        {"a section that runs into the next",
         "<o>\n" + LevelSection(1) + "<s>\n" + Row(1, {"", "", "", "", ""}) + week + "</o>\n", 7,
         wug::msg::SectionNotClosed("<s>", "</s>")},
        {"a section that runs into the outer end tag",
         "<o>\n" + LevelSection(1) + "<s>\n" + Row(1, {"", "", "", "", ""}) + "</o>\n", 7,
         wug::msg::SectionNotClosed("<s>", "</s>")},
        {"six rows", "<o>\n" + LevelSection(1) + "<s>\n" + EmptyRows(2) + "</s>\n</o>\n", 12,
         wug::msg::RowCount("<s>", 7, 6)},
        {"a blank row", "<o>\n" + LevelSection(1) + "<s>\n\n" + EmptyRows(2) + "</s>\n</o>\n", 6,
         wug::msg::DayCells(5, 0)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        folder.Write(kFile, k.text);
        dialog.Clear();
        const EOutcome outcome = Reader().CheckLayout("<o>", "</o>", k.repeatsAllowed);
        if (k.line < 0) {
            EXPECT_EQ(outcome, EOutcome::Completed);
            EXPECT_TRUE(dialog.Silent());
            continue;
        }
        EXPECT_EQ(outcome, EOutcome::Aborted);
        EXPECT_EQ(dialog.DamagedQuestions(), std::vector<std::string> {wug::msg::DamagedFile(
                                                 folder.PathOf(kFile), k.line, k.damage)});
    }
}

} // namespace
