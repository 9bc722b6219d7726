#include "constraints/Course_Limit.h"
#include "constraints/Infomation.h"
#include "constraints/Sex_Limit.h"
#include "constraints/TextGrid.h"
#include "foundation/Messages.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

using namespace constraint_test;

namespace {

constexpr const char* kFile = "GRID.txt";
using Rows = std::vector<std::vector<std::string>>;

class InfomationTest : public ::testing::Test {
protected:
    InfomationTest()
        : grid(6)
        , info(dialog, grid)
    {
    }

    std::string Path() const { return folder.PathOf(kFile); }
    Rows Content() const
    {
        Rows rows;
        for (int r = 0; r < grid.GetRowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                rows.back().push_back(grid.GetCellText(r, c));
        }
        return rows;
    }
    // The seven period rows with one word in the listed cells.
    void FillWeek(const std::string& word, const Cells& cells)
    {
        grid.RemoveAllRows();
        for (int period = 1; period <= 7; ++period) {
            grid.AppendRow(wug::PeriodName(period));
            for (int day = 1; day <= 5; ++day)
                grid.SetCellText(period - 1, day, cells.count({day, period}) ? word : "");
        }
    }
    bool Write(const std::string& section, int level)
    {
        return info.WriteSection(Path(), "<o>", "</o>", "<" + section + ">", "</" + section + ">",
                                 level);
    }
    // The file as UTF-8 with CR LF turned into LF; checks every line ends in CR LF.
    std::string File() const
    {
        const std::string text = folder.ReadUtf8(kFile);
        std::string lf;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            if (text[i] != '\r')
                lf += text[i];
        }
        return lf;
    }

    CTempDataFolder folder;
    CMendingDialog dialog;
    CTextGrid grid;
    CInfomation info;
};

TEST_F(InfomationTest, ReadSectionShowsTheSectionRowByRow)
{
    folder.Write(kFile, "<o>\n" + Section("a", "允许", {{1, 1}}) + "<b>\n"
                            + "\t第一节\t允许\t\t禁止 \t\t\t\n"
                            + "\tx\ty\n"       // text after the last tab is no cell
                            + "no tab\n"        // no complete cell: no row
                            + "\t\t\t\t\t\t\t\t\t\n" // cells beyond the grid are dropped
                            + "\n" + "\tlast\t\n" + "</b>\n</o>\n");
    grid.AppendRow("old");
    ASSERT_TRUE(info.ReadSection(Path(), "<b>", "</b>"));
    EXPECT_EQ(Content(), (Rows {{"第一节", "允许", "", "禁止 ", "", ""},
                                {"x", "", "", "", "", ""},
                                {"", "", "", "", "", ""},
                                {"last", "", "", "", "", ""}}));
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(InfomationTest, ReadSectionHasNoBoundOfSevenRows)
{
    std::string rows;
    for (int i = 1; i <= 9; ++i)
        rows += "\tR" + std::to_string(i) + "\t自习课\t\t\t\t\t\n";
    folder.Write(kFile, "<zxkys>\n<zxk>\n" + rows + "</zxk>\n</zxkys>\n");
    ASSERT_TRUE(info.ReadSection(Path(), "<zxk>", "</zxk>"));
    ASSERT_EQ(grid.GetRowCount(), 9);
    EXPECT_EQ(grid.GetCellText(8, 0), "R9");
    EXPECT_EQ(grid.GetCellText(8, 1), "自习课");
    // Stored again, all nine rows are written.
    ASSERT_TRUE(info.WriteSection(Path(), "<zxkys>", "</zxkys>", "<zxk>", "</zxk>",
                                  CInfomation::kGridRows));
    EXPECT_EQ(File(), "<zxkys>\n<zxk>\n" + rows + "</zxk>\n</zxkys>\n");
}

TEST_F(InfomationTest, ReadSectionFailures)
{
    grid.AppendRow("kept");

    // Missing file: reported, the grid stays as it was.
    EXPECT_FALSE(info.ReadSection(Path(), "<b>", "</b>"));
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(Path())});
    EXPECT_EQ(Content(), (Rows {{"kept", "", "", "", "", ""}}));

    // A missing section always ends in the damaged-file question.
    folder.Write(kFile, "<o>\n" + Section("a", "允许", {}) + "</o>\n");
    for (auto answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
        dialog.Clear();
        dialog.QueueDamaged(answer);
        EXPECT_EQ(info.ReadSection(Path(), "<b>", "</b>"), answer == EDamageAnswer::Ignore);
        EXPECT_EQ(dialog.DamagedQuestions(),
                  std::vector<std::string> {
                      wug::msg::DamagedFile(Path(), 0, wug::msg::MissingSection("<b>"))});
        EXPECT_EQ(grid.GetRowCount(), 1) << "the grid as it was";
    }

    // A section without its end tag: the rows read so far stay on Abort and Ignore.
    folder.Write(kFile, "<b>\n\tr1\tX\t\n\tr2\t\tX\t\n");
    for (auto answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
        dialog.Clear();
        dialog.QueueDamaged(answer);
        EXPECT_EQ(info.ReadSection(Path(), "<b>", "</b>"), answer == EDamageAnswer::Ignore);
        EXPECT_EQ(Content(), (Rows {{"r1", "X", "", "", "", ""}, {"r2", "", "X", "", "", ""}}));
    }
}

TEST_F(InfomationTest, ReadSectionRetryEmptiesTheGridAndReadsAgain)
{
    folder.Write(kFile, "<b>\n\tbroken\tX\t\n");
    grid.AppendRow("before");
    dialog.mend = [&] { folder.Write(kFile, "<b>\n\tmended\t\tY\t\n</b>\n"); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    EXPECT_TRUE(info.ReadSection(Path(), "<b>", "</b>"));
    EXPECT_EQ(Content(), (Rows {{"mended", "", "Y", "", "", ""}}));
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);

    // Retry on a file that stays damaged comes back to the question; a file
    // without the section leaves the grid empty after Retry.
    folder.Write(kFile, "<o>\n</o>\n");
    dialog.Clear();
    dialog.QueueDamaged(EDamageAnswer::Retry);
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    EXPECT_TRUE(info.ReadSection(Path(), "<b>", "</b>"));
    EXPECT_EQ(dialog.DamagedQuestions().size(), 2u);
    EXPECT_EQ(grid.GetRowCount(), 0);
}

TEST_F(InfomationTest, WriteSectionIntoAMissingFileAndTwice)
{
    FillWeek("允许", {{1, 1}, {5, 7}});
    const std::string rows = info.GridRowLines();
    EXPECT_EQ(rows.substr(0, rows.find('\n') + 1), "\t第一节\t允许\t\t\t\t\t\n");

    ASSERT_TRUE(Write("数学", CInfomation::kGridRows));
    EXPECT_EQ(File(), "<o>\n<数学>\n" + rows + "</数学>\n</o>\n");

    // The same section again: one copy, at the front, with the new content.
    FillWeek("允许", {{2, 2}});
    ASSERT_TRUE(Write("数学", CInfomation::kGridRows));
    EXPECT_EQ(File(), "<o>\n<数学>\n" + info.GridRowLines() + "</数学>\n</o>\n");
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(InfomationTest, WriteSectionKeepsEveryOtherSection)
{
    const std::string a = Section("a", "允许", {{1, 1}});
    const std::string b = Section("b", "允许", {{2, 2}});
    const std::string c = Section("c", "允许", {{3, 3}});
    struct Case {
        const char* what;
        std::string before;
        std::string section;
        int level;
        std::string after;
    };
    FillWeek("禁止", {{4, 4}});
    const std::string grid = info.GridRowLines();
    const Case cases[] = {
        {"a section in the middle moves to the front",
         "<o>\n" + a + b + c + "</o>\n", "b", CInfomation::kGridRows,
         "<o>\n<b>\n" + grid + "</b>\n" + a + c + "</o>\n"},
        {"a new section goes in front of the others",
         "<o>\n" + a + c + "</o>\n", "n", CInfomation::kGridRows,
         "<o>\n<n>\n" + grid + "</n>\n" + a + c + "</o>\n"},
        {"the level replaces the level section",
         "<o>\n" + LevelSection(3) + a + "</o>\n", "Level", 7, "<o>\n<Level>\n7\n</Level>\n" + a + "</o>\n"},
        {"every copy of the section goes, lines outside the outer tags go",
         "head\n<o>\n" + b + a + b + "</o>\ntail\n", "b", -1,
         "<o>\n<b>\n-1\n</b>\n" + a + "</o>\n"},
        {"stray lines between the outer tags stay",
         "<o>\nnote\n" + a + "</o>\n", "Level", 0, "<o>\n<Level>\n0\n</Level>\nnote\n" + a + "</o>\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        folder.Write(kFile, k.before);
        ASSERT_TRUE(Write(k.section, k.level));
        EXPECT_EQ(File(), k.after);
    }
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(InfomationTest, WriteSectionIntoADamagedFile)
{
    FillWeek("禁止", {});
    const std::string damaged = "<o>\n" + Section("a", "允许", {{1, 1}}); // no "</o>"

    // Abort: the file is not touched.
    folder.Write(kFile, damaged);
    const std::string bytes = folder.ReadBytes(kFile);
    dialog.QueueDamaged(EDamageAnswer::Abort);
    EXPECT_FALSE(Write("b", CInfomation::kGridRows));
    EXPECT_EQ(folder.ReadBytes(kFile), bytes);
    EXPECT_EQ(dialog.DamagedQuestions(),
              std::vector<std::string> {wug::msg::DamagedFile(Path(), 0, wug::msg::MissingCloseTag("</o>"))});

    // Ignore: written with the lines kept so far.
    dialog.Clear();
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    EXPECT_TRUE(Write("Level", 2));
    EXPECT_EQ(File(), "<o>\n<Level>\n2\n</Level>\n" + Section("a", "允许", {{1, 1}}) + "</o>\n");

    // Retry after the clerk mended the file: the lines of the mended file.
    folder.Write(kFile, damaged);
    dialog.Clear();
    dialog.mend = [&] { folder.Write(kFile, "<o>\nmended\n</o>\n"); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    EXPECT_TRUE(Write("Level", 4));
    EXPECT_EQ(File(), "<o>\n<Level>\n4\n</Level>\nmended\n</o>\n");
}

TEST_F(InfomationTest, WriteSectionThatCannotCreateTheFile)
{
    const std::string path = (folder.Path() / "missing" / kFile).string();
    EXPECT_FALSE(info.WriteSection(path, "<o>", "</o>", "<Level>", "</Level>", 1));
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::CannotCreate(path, "文件或文件夹不存在")});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InfomationTest, ReadLevelTakesTheFirstValueLine)
{
    struct Case {
        std::string text;
        bool result;
        int level; // the level starts at 42
        bool asked;
    };
    const Case cases[] = {
        {"<o>\n<Level>\n3\n5\n</Level>\n</o>\n", true, 3, false},
        {"<Level>\n  -1x\n</Level>\n", true, -1, false},
        {"<Level>\nabc\n</Level>\n", true, 0, false},
        {"<Level>\n</Level>\n", true, 42, false},
        {"<o>\n</o>\n", false, 42, true}, // no section: asked, answered Abort
        // A tag with a blank opens nothing, and the end tag met first
        // makes the file damaged: asked, answered Abort.
        {"<Level> \n7\n</Level>\n", false, 42, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.Clear();
        folder.Write(kFile, c.text);
        int level = 42;
        EXPECT_EQ(info.ReadLevel(Path(), "<Level>", "</Level>", level), c.result);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(dialog.DamagedQuestions().size(), c.asked ? 1u : 0u);
    }

    dialog.Clear();
    folder.Write(kFile, "<o>\n</o>\n");
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    int level = 42;
    EXPECT_TRUE(info.ReadLevel(Path(), "<Level>", "</Level>", level));
    EXPECT_EQ(level, 42);

    std::filesystem::remove(folder.Path() / kFile);
    dialog.Clear();
    EXPECT_FALSE(info.ReadLevel(Path(), "<Level>", "</Level>", level));
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(Path())});
}

TEST_F(InfomationTest, SetDayCellsKeepsTheLabels)
{
    FillWeek("允许", {{1, 1}, {3, 5}});
    info.SetDayCells("禁止");
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(grid.GetCellText(r, 0), wug::PeriodName(r + 1));
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(grid.GetCellText(r, c), "禁止");
    }
    info.SetDayCells("");
    const std::string rows = info.GridRowLines();
    EXPECT_EQ(rows.substr(0, rows.find('\n') + 1), "\t第一节\t\t\t\t\t\t\n");
}

TEST_F(InfomationTest, WhatTheFormsStoreIsWhatTheTablesRead)
{
    // The subject grid and the gender grids written section by section,
    // as the forms store them, then read by the constraint tables.
    folder.Write("KSWH.txt", "<ksinfo>\n</ksinfo>\n");
    const std::string subjects = folder.PathOf(CCourse_Limit::kFileName);
    FillWeek("允许", {{1, 2}, {4, 7}});
    ASSERT_TRUE(info.WriteSection(subjects, "<kmks>", "</kmks>", "<数学>", "</数学>",
                                  CInfomation::kGridRows));
    ASSERT_TRUE(info.WriteSection(subjects, "<kmks>", "</kmks>", "<Level>", "</Level>", 1));
    const CCourse_Limit limit(dialog);
    EXPECT_EQ(limit.GetLevel(), 1);
    EXPECT_EQ(CellsWhere([&](int d, int p) { return limit.CanPlace("数学", d, p, 1); }, true),
              (Cells {{1, 2}, {4, 7}}));
    EXPECT_EQ(CellsWhere([&](int d, int p) { return limit.CanPlace("语文", d, p, 1); }, true).size(),
              35u);

    const std::string sexes = folder.PathOf(CSex_Limit::kFileName);
    FillWeek("禁止", {{5, 7}});
    ASSERT_TRUE(info.WriteSection(sexes, "<xbys>", "</xbys>", "<女>", "</女>", CInfomation::kGridRows));
    FillWeek("禁止", {{1, 1}});
    ASSERT_TRUE(info.WriteSection(sexes, "<xbys>", "</xbys>", "<男>", "</男>", CInfomation::kGridRows));
    ASSERT_TRUE(info.WriteSection(sexes, "<xbys>", "</xbys>", "<Level>", "</Level>", 2));
    const CSex_Limit sex(dialog);
    EXPECT_EQ(CellsWhere([&](int d, int p) { return sex.CanPlace("女", d, p, 1); }, false),
              (Cells {{5, 7}}));
    EXPECT_EQ(CellsWhere([&](int d, int p) { return sex.CanPlace("男", d, p, 1); }, false),
              (Cells {{1, 1}}));
    EXPECT_TRUE(dialog.Silent());
}

} // namespace

namespace {

// The grid and the level stored in one write leave the file exactly as a
// store of the grid and then one of the level would, whatever the file held.
TEST_F(InfomationTest, GridAndLevelInOneWriteAsTwoStoresWould)
{
    const std::string week = Section("b", "Y", {{1, 1}, {5, 7}});
    const std::vector<std::pair<const char*, std::string>> files = {
        {"missing", ""},
        {"plain", "<o>\n<Level>\n1\n</Level>\n" + Section("a", "Y", {{2, 2}}) + week + "</o>\n"},
        {"level after the grid, twice", "<o>\n" + week + "<Level>\n3\n</Level>\n<Level>\n4\n</Level>\n</o>\n"},
        {"text before and after the outer tags", "head\n<o>\n" + week + "</o>\ntail\n"},
        {"no level section", "<o>\n" + Section("a", "Y", {{3, 3}}) + "</o>\n"},
        {"a level section that never ends", "<o>\n<Level>\n2\n" + week + "</o>\n"},
    };
    FillWeek("Y", {{4, 4}});
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        for (const std::string section : {"b", ""}) {
            const auto reset = [&] {
                if (text.empty())
                    std::filesystem::remove(Path());
                else
                    folder.Write(kFile, text);
            };
            reset();
            if (!section.empty()) {
                ASSERT_TRUE(Write(section, CInfomation::kGridRows));
            }
            ASSERT_TRUE(Write("Level", 7));
            const std::string twoStores = folder.ReadBytes(kFile);
            reset();
            const std::string start = section.empty() ? "" : "<" + section + ">";
            const std::string end = section.empty() ? "" : "</" + section + ">";
            ASSERT_TRUE(info.WriteGridAndLevel(Path(), "<o>", "</o>", start, end, 7));
            EXPECT_EQ(folder.ReadBytes(kFile), twoStores);
        }
    }
    EXPECT_TRUE(dialog.Silent());
}

} // namespace
