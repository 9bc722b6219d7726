// The rows of a workbook held to what the system's readers and forms
// take: what an import accepts reads back whole, what they would refuse is
// refused with its sheet and row.
#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolDataFiles.h"

#include "schooldata/Techer.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The current year of the imports here.
constexpr int kYear = 2026;

using Rows = std::vector<std::vector<std::string>>;

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

const std::vector<std::string> kTeacherHead = {"教师编号", "姓名", "出生年份", "性别"};
const std::vector<std::string> kAssignmentHead = {"教师编号", "教师姓名", "年级",
                                                  "班级",     "科目",     "周课时"};
const std::vector<std::string> kSubjectPeriodHead = {"科目",   "节次",   "星期一", "星期二",
                                                     "星期三", "星期四", "星期五"};

// The small example school, read as an import reads it.
class ImportCheckTest : public ::testing::Test {
protected:
    ImportCheckTest()
    {
        folder.CopyExample("small");
        states = CSchoolDataFiles::ReadAll(dialog, current);
    }

    CSchoolBookReader Read(const std::string& sheet, const Rows& rows, const SSchoolData& against)
    {
        SWorkbookData book;
        book.sheets.push_back({sheet, rows});
        CSchoolBookReader reader(against, kYear);
        reader.Read(book);
        return reader;
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    SSchoolData current;
    CSchoolDataFiles::ReadStates states {};
};

std::string ProblemsOf(const CSchoolBookReader& reader)
{
    return SImportProblem::ListText(reader.Problems(), reader.Problems().size());
}

// Every hostile row is named with its sheet, row and column, as the only
// problem of its workbook.
TEST_F(ImportCheckTest, RowsTheReadersOrFormsWouldRefuseAreNamed)
{
    // Without assignments no teacher left out of a sheet is still assigned.
    SSchoolData school = current;
    school.assignments.reset();
    const std::string name31 = Repeated("张", 31);
    const std::string megabyteName = Repeated("张", 400000);
    const struct {
        const char* what;
        std::string sheet;
        Rows rows;
        std::string problem;
    } cases[] = {
        {"number too long", "教师", {kTeacherHead, {Repeated("9", 21), "王芳", "1980", "女"}},
         "工作表(教师)第2行A列(教师编号): (99999999…)太长: 有21个字, 最多20个字"},
        {"name too long", "教师", {kTeacherHead, {"001", name31, "1980", "女"}},
         "工作表(教师)第2行B列(姓名): (张张张张张张张张…)太长: 有31个字, 最多30个字"},
        {"name of a megabyte", "教师", {kTeacherHead, {"001", megabyteName, "1980", "女"}},
         "工作表(教师)第2行B列(姓名): (张张张张张张张张…)太长: 有400000个字, 最多30个字"},
        {"control character", "教师", {kTeacherHead, {"001", "王\x01芳", "1980", "女"}},
         "工作表(教师)第2行B列(姓名): (王\x01芳)中有控制字符, 不能写入数据文件"},
        {"year 3", "教师", {kTeacherHead, {"001", "王芳", "3", "女"}},
         "工作表(教师)第2行C列(出生年份): 出生年份(3)须在1900到2026之间"},
        {"year 21", "教师", {kTeacherHead, {"001", "王芳", "21", "女"}},
         "工作表(教师)第2行C列(出生年份): 出生年份(21)须在1900到2026之间"},
        {"year 1899", "教师", {kTeacherHead, {"001", "王芳", "1899", "女"}},
         "工作表(教师)第2行C列(出生年份): 出生年份(1899)须在1900到2026之间"},
        {"next year", "教师", {kTeacherHead, {"001", "王芳", "2027", "女"}},
         "工作表(教师)第2行C列(出生年份): 出生年份(2027)须在1900到2026之间"},
        {"assigned name too long", "任课",
         {kAssignmentHead, {"001", name31, "初一", "1班", "语文", "5"}},
         "工作表(任课)第2行B列(教师姓名): (张张张张张张张张…)太长: 有31个字, 最多30个字"},
        {"subject section too long", "科目课次约束",
         {kSubjectPeriodHead, {Repeated("科", 31), "第一节", "允许", "", "", "", ""}},
         "工作表(科目课次约束)第2行A列(科目): (科科科科科科科科…)太长: 有31个字, 最多30个字"},
        {"row label too long", "科目课次约束",
         {kSubjectPeriodHead, {"数学", Repeated("节", 31), "允许", "", "", "", ""}},
         "工作表(科目课次约束)第2行B列(节次): (节节节节节节节节…)太长: 有31个字, 最多30个字"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const CSchoolBookReader reader = Read(test.sheet, test.rows, school);
        EXPECT_EQ(ProblemsOf(reader), test.problem + "\n");
    }
}

// More rows than a file's readers take before its closing tag: the sheet
// is refused as a whole.
TEST_F(ImportCheckTest, SheetsThatMakeTooLongAFileAreRefused)
{
    SSchoolData school = current;
    school.assignments.reset();
    Rows teachers = {kTeacherHead};
    for (int i = 0; i < 1998; ++i)
        teachers.push_back({std::to_string(10000 + i), "王芳", "1980", "女"});
    EXPECT_EQ(ProblemsOf(Read("教师", teachers, school)), "工作表(教师): 教师太多: 1998位, 最多1997位\n");

    // A grid file's table reads 1999 lines at most.
    Rows grid = {kSubjectPeriodHead};
    for (int i = 0; i < 2000; ++i)
        grid.push_back({"数学", "第一节", "允许", "", "", "", ""});
    const CSchoolBookReader reader = Read("科目课次约束", grid, school);
    ASSERT_EQ(reader.Problems().size(), 1u) << ProblemsOf(reader);
    EXPECT_EQ(reader.Problems().front().sheet, "科目课次约束");
    EXPECT_NE(reader.Problems().front().what.find("数据文件KMKCYS.txt会有"), std::string::npos)
        << ProblemsOf(reader);
    EXPECT_NE(reader.Problems().front().what.find("行, 读取时最多1998行"), std::string::npos)
        << ProblemsOf(reader);
}

// Within the limits, the rows are taken, and the files they give are
// written and read back whole by the system's readers, the teacher table
// included.
TEST_F(ImportCheckTest, RowsAtTheLimitsAreTakenAndReadBackWhole)
{
    Rows teachers = {kTeacherHead};
    for (const STeacherRecord& teacher : *current.teachers)
        teachers.push_back({teacher.id, teacher.name, teacher.birthYear, teacher.sex});
    const std::string longestName = Repeated("张", CTecher::kMaxNameChars);
    const std::string longestId = Repeated("9", CTecher::kMaxIdChars);
    teachers.push_back({longestId, longestName, "1900", "男"});
    teachers.push_back({"901", "今年", std::to_string(kYear), "女"});
    teachers.push_back({"902", "无年份", "", "女"});
    const CSchoolBookReader reader = Read("教师", teachers, current);
    ASSERT_TRUE(reader.Problems().empty()) << ProblemsOf(reader);

    const CImportPlan plan(current, states, reader.Data());
    ASSERT_EQ(plan.ChangedFiles(), std::vector<ESchoolFile> {ESchoolFile::Teachers});
    ASSERT_TRUE(plan.Write(dialog)) << testing::PrintToString(dialog.Reports());
    SSchoolData again;
    for (auto state : CSchoolDataFiles::ReadAll(dialog, again))
        EXPECT_EQ(state, CSchoolDataFiles::EReadState::Read);
    EXPECT_EQ(CSchoolDataFiles::Text(ESchoolFile::Teachers, again),
              CSchoolDataFiles::Text(ESchoolFile::Teachers, reader.Data()));
    const CTecher table(dialog);
    ASSERT_TRUE(table.IsValid());
    std::string name;
    EXPECT_TRUE(table.GetName(longestId, name));
    EXPECT_EQ(name, longestName);
    EXPECT_TRUE(dialog.Reports().empty()) << testing::PrintToString(dialog.Reports());
}

// A teachers' sheet that leaves out a teacher the folder's assignments
// still use is refused, naming the teacher; the same sheet with the
// assignments mended beside it is taken.
TEST_F(ImportCheckTest, ATeacherStillAssignedIsNotDeleted)
{
    Rows teachers = {kTeacherHead};
    for (const STeacherRecord& teacher : *current.teachers)
        if (teacher.id != "002")
            teachers.push_back({teacher.id, teacher.name, teacher.birthYear, teacher.sex});
    std::size_t uses = 0;
    Rows assignments = {kAssignmentHead};
    for (const SAssignmentRecord& a : *current.assignments) {
        if (a.teacherId == "002") {
            ++uses;
            continue;
        }
        assignments.push_back({a.teacherId, a.teacherName, a.grade, a.classText, a.subject, a.lessons});
    }
    ASSERT_GT(uses, 0u);

    const CSchoolBookReader alone = Read("教师", teachers, current);
    EXPECT_EQ(ProblemsOf(alone), "工作表(教师): 缺少教师(002 安东强), 但任课(JSRKWH.txt)中还有这位教师的"
                                     + std::to_string(uses)
                                     + "条课 (请留下这位教师, 或一起导入改好的任课表)\n");

    SWorkbookData book;
    book.sheets.push_back({"教师", teachers});
    book.sheets.push_back({"任课", assignments});
    CSchoolBookReader both(current, kYear);
    both.Read(book);
    EXPECT_TRUE(both.Problems().empty()) << ProblemsOf(both);
}

// What keeps a file's text from reading back whole is said with the file
// and the line; the texts of a school that reads say nothing.
TEST_F(ImportCheckTest, ReadBackProblemsNameTheFileAndTheLine)
{
    for (ESchoolFile file : kSchoolFiles)
        EXPECT_EQ(CSchoolDataFiles::ReadBackProblem(file, CSchoolDataFiles::Text(file, current)), "")
            << CSchoolDataFiles::FileName(file);
    const std::string open = "<techerinfo>\n";
    const std::string close = "</techerinfo>\n";
    const struct {
        const char* what;
        std::string text;
        std::string problem;
    } cases[] = {
        {"a line over the readers' limit",
         open + "\t001\t" + std::string(1u << 20, 'a') + "\t1980\t女\t\n" + close,
         "数据文件JSDAWH.txt第2行会有1048590字节, 读取时一行最多1048576字节"},
        {"a NUL byte", open + std::string("\t001\ta\0b\t\t\t\n", 12) + close,
         "数据文件JSDAWH.txt第2行会有NUL字节"},
        {"the closing tag beyond the line limit", open + Repeated("\t1\t2\t\t\t\n", 1998) + close,
         "数据文件JSDAWH.txt会有2000行, 读取时最多1999行"},
        {"a character GBK cannot hold", open + "\t001\t\xF0\x9F\x98\x80\t\t\t\n" + close,
         "数据文件JSDAWH.txt中会有GBK编码没有的字"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(CSchoolDataFiles::ReadBackProblem(ESchoolFile::Teachers, test.text), test.problem);
    }
    EXPECT_EQ(CSchoolDataFiles::ReadBackProblem(ESchoolFile::Teachers,
                                                open + Repeated("\t1\t2\t\t\t\n", 1997) + close),
              "");
}

} // namespace
