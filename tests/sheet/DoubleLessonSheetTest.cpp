// The sheet 连堂 of the school's workbook: LTYS.txt written out and read
// back byte for byte, no sheet without the file, the file left as it is by
// a workbook without the sheet, and the rows the file could not hold named.
#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "SchoolSheets.h"
#include "WorkbookReader.h"

#include "constraints/DoubleLessons.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2026;

using Rows = std::vector<std::vector<std::string>>;

const std::string kDoubles = "<ltys>\n<Level>\n1\n</Level>\n<count>\n"
                             "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n"
                             "\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                             "\t化学\t0\t0\t0\t0\t1\t0\t2\t0\t\n"
                             "</count>\n<break>\n\t2\t\n\t5\t\n</break>\n</ltys>\n";

const std::vector<std::string> kHead = {"科目",     "初一",     "初二",     "初三",    "高一",
                                        "高二(理)", "高二(文)", "高三(理)", "高三(文)"};

std::string ProblemsOf(const CSchoolBookReader& reader)
{
    return SImportProblem::ListText(reader.Problems(), reader.Problems().size());
}

// The bundled school, with or without a double-lesson file, read as an
// export and an import read it.
class DoubleLessonSheetTest : public ::testing::Test {
protected:
    void Open(bool withDoubles)
    {
        // The bundled school with the table of these tests, or with none.
        folder.CopyExample("school");
        if (withDoubles)
            folder.Write(CDoubleLessons::kFileName, kDoubles);
        else
            std::filesystem::remove(folder.Path() / CDoubleLessons::kFileName);
        states = CSchoolDataFiles::ReadAll(dialog, current);
    }

    SWorkbookData Exported(const SSchoolData& data)
    {
        const std::string path = folder.PathOf("学校.xlsx");
        std::string error;
        EXPECT_TRUE(CSchoolBookWriter::Write(data, path, error)) << error;
        SWorkbookData book;
        EXPECT_TRUE(CWorkbookReader::Read(path, book, error)) << error;
        return book;
    }

    static bool HasSheet(const SWorkbookData& book, const std::string& name)
    {
        return std::any_of(book.sheets.begin(), book.sheets.end(),
                           [&](const SSheetData& sheet) { return sheet.name == name; });
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    SSchoolData current;
    CSchoolDataFiles::ReadStates states {};
};

TEST_F(DoubleLessonSheetTest, TheFileGoesOutAndComesBackByteForByte)
{
    Open(true);
    ASSERT_EQ(states[static_cast<std::size_t>(ESchoolFile::DoubleLessons)], CSchoolDataFiles::EReadState::Read);
    ASSERT_TRUE(current.doubleLessons);
    const std::string bytes = folder.ReadBytes(CDoubleLessons::kFileName);
    const SWorkbookData book = Exported(current);
    ASSERT_TRUE(HasSheet(book, "连堂"));

    // With nothing to fall back on, the sheet alone gives the file.
    const SSchoolData nothing;
    CSchoolBookReader reader(nothing, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    EXPECT_EQ(CSchoolDataFiles::Text(ESchoolFile::DoubleLessons, reader.Data()), kDoubles);

    // Against the folder nothing changes, and writing leaves the bytes.
    CSchoolBookReader again(current, kYear);
    again.Read(book);
    const CImportPlan plan(current, states, again.Data());
    EXPECT_FALSE(plan.HasChanges()) << plan.Describe();
    EXPECT_NE(plan.Describe().find(CDoubleLessons::kFileName), std::string::npos) << plan.Describe();

    // The file written from the sheet is the file read.
    std::filesystem::remove(folder.Path() / CDoubleLessons::kFileName);
    SSchoolData none = current;
    none.doubleLessons.reset();
    const CImportPlan create(none, states, reader.Data());
    ASSERT_TRUE(create.HasChanges());
    ASSERT_TRUE(create.Write(dialog));
    EXPECT_EQ(folder.ReadBytes(CDoubleLessons::kFileName), bytes);
    EXPECT_TRUE(dialog.Silent());
}

// Without the file the workbook has no sheet 连堂; with the file, a workbook
// without the sheet leaves it as it is.
TEST_F(DoubleLessonSheetTest, NoFileNoSheetAndNoSheetLeavesTheFile)
{
    Open(false);
    EXPECT_EQ(states[static_cast<std::size_t>(ESchoolFile::DoubleLessons)], CSchoolDataFiles::EReadState::Read);
    EXPECT_FALSE(current.doubleLessons);
    const SWorkbookData book = Exported(current);
    EXPECT_FALSE(HasSheet(book, "连堂"));
    EXPECT_TRUE(HasSheet(book, "课时"));

    folder.Write(CDoubleLessons::kFileName, kDoubles);
    const std::string bytes = folder.ReadBytes(CDoubleLessons::kFileName);
    SSchoolData now;
    const auto nowStates = CSchoolDataFiles::ReadAll(dialog, now);
    CSchoolBookReader reader(now, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    EXPECT_FALSE(reader.Data().doubleLessons);
    const CImportPlan plan(now, nowStates, reader.Data());
    EXPECT_FALSE(plan.HasChanges()) << plan.Describe();
    EXPECT_EQ(folder.ReadBytes(CDoubleLessons::kFileName), bytes);
}

// A clerk's own sheet: the level and the breaks above the header, empty
// cells as no doubles; the subjects it leaves out keep what the file has.
TEST_F(DoubleLessonSheetTest, AClerksSheetIsTakenWithWhatItLeavesOutKept)
{
    Open(true);
    const Rows rows = {{"约束级别", "2"},
                       {"课间", "3、6"},
                       {},
                       kHead,
                       {"物理", "", "", "", "", "2", "", "1", ""},
                       {"生物", "0", "0", "0", "0", "1", "0", "0", "0"}};
    SWorkbookData book;
    book.sheets.push_back({"连堂约束", rows});
    CSchoolBookReader reader(current, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    ASSERT_EQ(reader.Sheets().size(), 1U);
    EXPECT_EQ(reader.Sheets().front().first, ESchoolFile::DoubleLessons);
    EXPECT_EQ(CSchoolDataFiles::Text(ESchoolFile::DoubleLessons, reader.Data()),
              "<ltys>\n<Level>\n2\n</Level>\n<count>\n"
              "\t物理\t0\t0\t0\t0\t2\t0\t1\t0\t\n"
              "\t生物\t0\t0\t0\t0\t1\t0\t0\t0\t\n"
              "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n"
              "\t化学\t0\t0\t0\t0\t1\t0\t2\t0\t\n"
              "</count>\n<break>\n\t3\t\n\t6\t\n</break>\n</ltys>\n");
    const CImportPlan plan(current, states, reader.Data());
    ASSERT_EQ(plan.ChangedFiles(), std::vector<ESchoolFile> {ESchoolFile::DoubleLessons});
    const std::string described = plan.Describe();
    EXPECT_NE(described.find("连堂(LTYS.txt): 约束级别 1→2, 课间(第几节后) 2,5→3,6, 改变2处"), std::string::npos)
        << described;
    EXPECT_NE(described.find("物理 高二(理): 1次→2次"), std::string::npos) << described;
    EXPECT_NE(described.find("生物 高二(理): 0次→1次"), std::string::npos) << described;
    ASSERT_TRUE(plan.Write(dialog));
    const CDoubleLessons table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.CountOf("物理", 5, false), 2);
    EXPECT_EQ(table.Breaks(), (std::vector<int> {3, 6}));
}

TEST_F(DoubleLessonSheetTest, RowsTheFileCannotHoldAreNamed)
{
    Open(false);
    const std::vector<std::string> good = {"语文", "1", "1", "1", "1", "1", "1", "1", "1"};
    const struct {
        const char* what;
        Rows rows;
        std::string problem;
    } cases[] = {
        {"not a number", {kHead, {"物理", "x"}}, "工作表(连堂)第2行B列(初一): 连堂次数(x)须是0到5的整数"},
        {"above five", {kHead, {"物理", "0", "6"}}, "工作表(连堂)第2行C列(初二): 连堂次数(6)须是0到5的整数"},
        {"negative", {kHead, {"物理", "-1"}}, "工作表(连堂)第2行B列(初一): 连堂次数(-1)须是0到5的整数"},
        {"unknown subject", {kHead, {"实验", "1"}}, "工作表(连堂)第2行A列(科目): 科目(实验)不是学校的科目"},
        {"no subject", {kHead, {"", "1"}}, "工作表(连堂)第2行A列(科目): 缺少科目"},
        {"twice", {kHead, good, good}, "工作表(连堂)第3行A列(科目): 科目(语文)重复, 第2行已有"},
        {"break at midday", {{"课间(第几节后)", "2,4"}, {}, kHead, good},
         "工作表(连堂)第1行(课间(第几节后)): 课间(2,4)须是第几节之后, 1到6中除4以外的节次, 用逗号隔开, 例如 2,5"},
        {"break after the last", {{"课间(第几节后)", "7"}, {}, kHead, good},
         "工作表(连堂)第1行(课间(第几节后)): 课间(7)须是第几节之后, 1到6中除4以外的节次, 用逗号隔开, 例如 2,5"},
        {"level", {{"约束级别", "高"}, {}, kHead, good},
         "工作表(连堂)第1行(约束级别): 约束级别(高)须是整数, 例如 0 或 1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SWorkbookData book;
        book.sheets.push_back({"连堂", test.rows});
        CSchoolBookReader reader(current, kYear);
        reader.Read(book);
        EXPECT_EQ(ProblemsOf(reader), test.problem + "\n");
    }
}

} // namespace
