// The sheet 教师日课量 of the school's workbook: JSRKL.txt written out and
// read back byte for byte, no sheet without the file, and the rows the
// file could not hold named.
#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "SchoolSheets.h"
#include "WorkbookReader.h"

#include "constraints/TeacherDayCaps.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2026;

using Rows = std::vector<std::vector<std::string>>;

// An empty cap and a 0 among them, each kept as it is.
const std::string kCaps = "<jsrkl>\n<Level>\n1\n</Level>\n"
                          "\t每天最多\t5\t\n"
                          "\t连续最多\t\t\n"
                          "\t002\t4\t2\t\n"
                          "\t001\t0\t\t\n"
                          "</jsrkl>\n";

// The order of the heads fixes the column letters in the expected problems: 教师编号 is A, 每天最多 is B,
// 连续最多 is C.
const std::vector<std::string> kHead = {"教师编号", "每天最多", "连续最多"};

// The limit is the number of problems itself, so a failed check prints the whole list.
std::string ProblemsOf(const CSchoolBookReader& reader)
{
    return SImportProblem::ListText(reader.Problems(), reader.Problems().size());
}

// Open comes first in each test: it puts the folder in the wanted state and fills current and
// states, which the plans are then compared against.
class TeacherDayCapSheetTest : public ::testing::Test {
protected:
    // The example school brings a caps file of its own, so it is either overwritten with kCaps or
    // removed. ReadAll has to follow, or current and states would describe the example's file.
    void Open(bool withCaps)
    {
        folder.CopyExample("school");
        if (withCaps)
            folder.Write(CTeacherDayCaps::kFileName, kCaps);
        else
            std::filesystem::remove(folder.Path() / CTeacherDayCaps::kFileName);
        states = CSchoolDataFiles::ReadAll(dialog, current);
    }

    // Goes through a real .xlsx file in the data folder, so writer and reader are tested together.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
    // after a failure the book may be empty.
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

TEST_F(TeacherDayCapSheetTest, TheFileGoesOutAndComesBackByteForByte)
{
    Open(true);
    ASSERT_EQ(states[static_cast<std::size_t>(ESchoolFile::TeacherDayCaps)], CSchoolDataFiles::EReadState::Read);
    ASSERT_TRUE(current.teacherDayCaps);
    // The bytes as stored, for the last check. The comparison with kCaps further down uses Text,
    // which gives UTF-8 with LF line ends whatever the file holds.
    const std::string bytes = folder.ReadBytes(CTeacherDayCaps::kFileName);
    const SWorkbookData book = Exported(current);
    ASSERT_TRUE(HasSheet(book, "教师日课量"));

    // The sheet alone gives the file.
    const SSchoolData nothing;
    // The base is empty, yet 001 and 002 raise no problem: the exported book carries the teachers'
    // sheet too.
    CSchoolBookReader reader(nothing, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    EXPECT_EQ(CSchoolDataFiles::Text(ESchoolFile::TeacherDayCaps, reader.Data()), kCaps);

    // Against the folder nothing changes.
    CSchoolBookReader again(current, kYear);
    again.Read(book);
    const CImportPlan plan(current, states, again.Data());
    EXPECT_FALSE(plan.HasChanges()) << plan.Describe();

    // The file written from the sheet is the file read.
    std::filesystem::remove(folder.Path() / CTeacherDayCaps::kFileName);
    // The base must match the folder, where the file is now gone. With the caps still in it the
    // plan would find them equal to the sheet's and write nothing.
    SSchoolData none = current;
    none.teacherDayCaps.reset();
    const CImportPlan create(none, states, reader.Data());
    ASSERT_TRUE(create.HasChanges());
    ASSERT_TRUE(create.Write(dialog));
    EXPECT_EQ(folder.ReadBytes(CTeacherDayCaps::kFileName), bytes);
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(TeacherDayCapSheetTest, NoFileNoSheet)
{
    Open(false);
    EXPECT_FALSE(current.teacherDayCaps);
    EXPECT_FALSE(HasSheet(Exported(current), "教师日课量"));
}

// A clerk's own sheet replaces the caps, and the change is described.
TEST_F(TeacherDayCapSheetTest, AClerksSheetIsTakenAndDescribed)
{
    Open(true);
    // The school's level and caps stand above an empty row, the teachers' table below it. The
    // sheet goes by the shorter name 日课量, which is taken as well.
    const Rows rows = {{"约束级别", "1"}, {"每天最多", "6"}, {"连续最多", "3"}, {}, kHead, {"003", "", "2"}};
    SWorkbookData book;
    book.sheets.push_back({"日课量", rows});
    CSchoolBookReader reader(current, kYear);
    reader.Read(book);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);
    // Only 003 is left: the rows of 001 and 002 are not merged in. The empty daily cap of 003
    // stays empty instead of becoming 0.
    EXPECT_EQ(CSchoolDataFiles::Text(ESchoolFile::TeacherDayCaps, reader.Data()),
              "<jsrkl>\n<Level>\n1\n</Level>\n\t每天最多\t6\t\n\t连续最多\t3\t\n\t003\t\t2\t\n</jsrkl>\n");
    const CImportPlan plan(current, states, reader.Data());
    ASSERT_EQ(plan.ChangedFiles(), std::vector<ESchoolFile> {ESchoolFile::TeacherDayCaps});
    const std::string described = plan.Describe();
    // The changes are those in effect for a teacher. 002 had a cap of 2 in a row and, without a
    // row now, falls under the school's 3. 003 had no row and so the school's 5; its new row
    // leaves the daily cap empty, which means no limit, not the school's 6.
    EXPECT_NE(described.find("每天最多: 5节→6节"), std::string::npos) << described;
    EXPECT_NE(described.find("002的连续最多: 2节→3节"), std::string::npos) << described;
    EXPECT_NE(described.find("003的每天最多: 5节→不限"), std::string::npos) << described;
}

TEST_F(TeacherDayCapSheetTest, RowsTheFileCannotHoldAreNamed)
{
    Open(false);
    // Rows count from 1 with the head included, so the first teacher stands in row 2. A repeated
    // number is reported at the later row and names the earlier one; a fault in a school cap is
    // named by its label, without a column letter.
    const struct {
        const char* what;
        Rows rows;
        std::string problem;
    } cases[] = {
        {"not a number", {kHead, {"001", "x"}}, "工作表(教师日课量)第2行B列(每天最多): 节数(x)须是0到7的整数, 空或0为不限"},
        {"above seven", {kHead, {"001", "", "8"}}, "工作表(教师日课量)第2行C列(连续最多): 节数(8)须是0到7的整数, 空或0为不限"},
        {"unknown teacher", {kHead, {"999", "3"}}, "工作表(教师日课量)第2行A列(教师编号): 教师编号(999)不在教师档案中"},
        {"twice", {kHead, {"001", "3"}, {"001", "4"}}, "工作表(教师日课量)第3行A列(教师编号): 教师编号(001)重复, 第2行已有"},
        {"school cap", {{"每天最多", "-1"}, {}, kHead}, "工作表(教师日课量)第1行(每天最多): 每天最多(-1)须是0到7的整数, 空或0为不限"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SWorkbookData book;
        book.sheets.push_back({"教师日课量", test.rows});
        // The book has no teachers' sheet, so 001 is known and 999 unknown by the teachers in
        // current.
        CSchoolBookReader reader(current, kYear);
        reader.Read(book);
        EXPECT_NE(ProblemsOf(reader).find(test.problem), std::string::npos) << ProblemsOf(reader);
    }
}

} // namespace
