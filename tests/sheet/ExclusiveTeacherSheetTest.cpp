// The sheet 教师互斥 of the school's workbook: JSHC.txt written out and read
// back byte for byte, no sheet without the file, the file left as it is by
// a workbook without the sheet, and the rows the file could not hold named.
#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "SchoolSheets.h"
#include "WorkbookReader.h"

#include "constraints/ExclusiveTeachers.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Given to each reader as the current year, so the results do not depend on the day the tests run.
constexpr int kYear = 2026;

using Rows = std::vector<std::vector<std::string>>;

// Two pairs of the bundled school's teachers.
const std::string kPairs = "<jshc>\n<Level>\n1\n</Level>\n\t050\t114\t\n\t028\t101\t\n</jshc>\n";

const std::vector<std::string> kHead = {"教师编号", "互斥教师编号"};

// Joins the problems into one text, so a failed check shows them and an extra problem breaks an
// equality.
std::string ProblemsOf(const CSchoolBookReader& reader)
{
    return SImportProblem::ListText(reader.Problems(), reader.Problems().size());
}

// A test calls Open first: it sets up the folder, then fills current and states from it. Exported
// turns such data into a workbook read back from disk, which a CSchoolBookReader and then a
// CImportPlan work on.
class ExclusiveTeacherSheetTest : public ::testing::Test {
protected:
    void Open(bool withPairs)
    {
        folder.CopyExample("school");
        if (withPairs)
            folder.Write(CExclusiveTeachers::kFileName, kPairs);
        else
            std::filesystem::remove(folder.Path() / CExclusiveTeachers::kFileName);
        states = CSchoolDataFiles::ReadAll(dialog, current);
    }

    SWorkbookData Exported(const SSchoolData& data)
    {
        const std::string path = folder.PathOf("学校.xlsx");
        std::string error;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that has to return one.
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

TEST_F(ExclusiveTeacherSheetTest, TheFileGoesOutAndComesBackByteForByte)
{
    Open(true);
    ASSERT_EQ(states[static_cast<std::size_t>(ESchoolFile::ExclusiveTeachers)], CSchoolDataFiles::EReadState::Read);
    ASSERT_TRUE(current.exclusiveTeachers);
    // The raw bytes are kept for the comparison at the end because the file is written with CRLF
    // line ends, while kPairs and Text have a bare LF.
    const std::string bytes = folder.ReadBytes(CExclusiveTeachers::kFileName);
    const SWorkbookData book = Exported(current);
    ASSERT_TRUE(HasSheet(book, "教师互斥"));

    // With nothing to fall back on, the sheet alone gives the file.
    const SSchoolData nothing;
    CSchoolBookReader reader(nothing, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    EXPECT_EQ(CSchoolDataFiles::Text(ESchoolFile::ExclusiveTeachers, reader.Data()), kPairs);

    // Against the folder nothing changes.
    CSchoolBookReader again(current, kYear);
    again.Read(book);
    const CImportPlan plan(current, states, again.Data());
    EXPECT_FALSE(plan.HasChanges()) << plan.Describe();

    // The file written from the sheet is the file read.
    std::filesystem::remove(folder.Path() / CExclusiveTeachers::kFileName);
    // The data are made to match the folder without the file, so the plan sees the sheet's pairs
    // as new and has a file to write.
    SSchoolData none = current;
    none.exclusiveTeachers.reset();
    const CImportPlan create(none, states, reader.Data());
    ASSERT_TRUE(create.HasChanges());
    ASSERT_TRUE(create.Write(dialog));
    EXPECT_EQ(folder.ReadBytes(CExclusiveTeachers::kFileName), bytes);
    EXPECT_TRUE(dialog.Silent());
}

// Without the file the workbook has no sheet 教师互斥; with the file, a
// workbook without the sheet leaves it as it is.
TEST_F(ExclusiveTeacherSheetTest, NoFileNoSheetAndNoSheetLeavesTheFile)
{
    Open(false);
    EXPECT_FALSE(current.exclusiveTeachers);
    const SWorkbookData book = Exported(current);
    EXPECT_FALSE(HasSheet(book, "教师互斥"));

    // The workbook was exported before this file existed, so it holds no pairs. The folder is read
    // anew into now, as current still describes it without the file.
    folder.Write(CExclusiveTeachers::kFileName, kPairs);
    const std::string bytes = folder.ReadBytes(CExclusiveTeachers::kFileName);
    SSchoolData now;
    const auto nowStates = CSchoolDataFiles::ReadAll(dialog, now);
    CSchoolBookReader reader(now, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    // A missing sheet comes through as no value, which the plan takes as nothing to change, not as
    // an order to delete the pairs.
    EXPECT_FALSE(reader.Data().exclusiveTeachers);
    const CImportPlan plan(now, nowStates, reader.Data());
    EXPECT_FALSE(plan.HasChanges()) << plan.Describe();
    EXPECT_EQ(folder.ReadBytes(CExclusiveTeachers::kFileName), bytes);
}

// A clerk's own sheet, another pair and the level changed, is described
// and written.
TEST_F(ExclusiveTeacherSheetTest, AClerksSheetIsDescribedAndWritten)
{
    Open(true);
    SWorkbookData book;
    // The sheet name and the heads differ from the exported ones and are still recognised. 050
    // with 114 stays, 028 with 101 is left out and 003 with 004 is new: one pair dropped and one
    // added make the 2 in 改变2对, the level not counted.
    book.sheets.push_back({"互斥教师", {{"约束级别", "2"}, {}, {"编号", "另一位教师"}, {"050", "114"}, {"003", "004"}}});
    CSchoolBookReader reader(current, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    const CImportPlan plan(current, states, reader.Data());
    ASSERT_EQ(plan.ChangedFiles(), std::vector<ESchoolFile> {ESchoolFile::ExclusiveTeachers});
    const std::string described = plan.Describe();
    EXPECT_NE(described.find("教师互斥(JSHC.txt): 约束级别 1→2, 改变2对"), std::string::npos) << described;
    EXPECT_NE(described.find("添加 003与004"), std::string::npos) << described;
    EXPECT_NE(described.find("取消 028与101"), std::string::npos) << described;
    ASSERT_TRUE(plan.Write(dialog));
    EXPECT_EQ(folder.ReadUtf8(CExclusiveTeachers::kFileName),
              "<jshc>\r\n<Level>\r\n2\r\n</Level>\r\n\t050\t114\t\r\n\t003\t004\t\r\n</jshc>\r\n");
}

TEST_F(ExclusiveTeacherSheetTest, RowsTheFileCannotHoldAreNamed)
{
    // Teacher numbers are checked against current, as a case's workbook has no teachers' sheet.
    // With the heads in row 1, the first pair is in row 2.
    Open(false);
    // The order within a pair does not count: 114 with 050 in row 3 repeats 050 with 114 in row 2.
    const struct {
        const char* what;
        Rows rows;
        std::string problem;
    } cases[] = {
        {"no such teacher", {kHead, {"050", "999"}}, "工作表(教师互斥)第2行B列(互斥教师编号): 教师档案里没有编号为999的教师"},
        {"himself", {kHead, {"050", "050"}}, "工作表(教师互斥)第2行B列(互斥教师编号): 两个编号都是050, 一位教师不能与自己互斥"},
        {"one number", {kHead, {"050", ""}}, "工作表(教师互斥)第2行B列(互斥教师编号): 缺少教师编号"},
        {"twice", {kHead, {"050", "114"}, {"114", "050"}}, "工作表(教师互斥)第3行A列(教师编号): 114与050重复, 第2行已有"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SWorkbookData book;
        book.sheets.push_back({"教师互斥", test.rows});
        // A new reader for each case keeps problems from carrying over; comparing the full text
        // shows that the expected problem is the only one.
        CSchoolBookReader reader(current, kYear);
        reader.Read(book);
        EXPECT_EQ(ProblemsOf(reader), test.problem + "\n");
    }
}

} // namespace
