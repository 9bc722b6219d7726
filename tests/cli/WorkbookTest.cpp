// The school's data through workbooks: wug-cli export --school-data and
// import, as processes; and where a workbook export may write.
#include "CliFixture.h"

#include "support/FileSizeLimit.h"
#include "support/XlsxReader.h"

#include "foundation/GbkCodec.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// A cell typed as text or as a number; an empty text is a blank cell.
using Cell = std::variant<std::string, double>;
using Rows = std::vector<std::vector<Cell>>;

void WriteBook(const std::string& path, const std::vector<std::pair<std::string, Rows>>& sheets)
{
    lxw_workbook* workbook = workbook_new(path.c_str());
    ASSERT_NE(workbook, nullptr);
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const auto row = static_cast<lxw_row_t>(r);
                const auto column = static_cast<lxw_col_t>(c);
                if (const auto* number = std::get_if<double>(&rows[r][c]))
                    worksheet_write_number(sheet, row, column, *number, nullptr);
                else if (const auto& text = std::get<std::string>(rows[r][c]); !text.empty())
                    worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
            }
    }
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

const char* const kDataFiles[] = {"BJSWH.txt", "KSWH.txt",   "JSDAWH.txt", "JSRKWH.txt",
                                  "ZCKYS.txt", "KMKCYS.txt", "XBYS.txt",   "QTYS.txt"};

class WorkbookCliTest : public CliTest {
protected:
    // Every data file of the folder, by name, as bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const char* name : kDataFiles)
            files[name] = Slurp(data.Path() / "database" / name);
        if (fs::exists(data.Path() / "database" / "LTYS.txt"))
            files["LTYS.txt"] = Slurp(data.Path() / "database" / "LTYS.txt");
        return files;
    }
    std::string Book(const std::string& name) const { return (scratch.Path() / name).string(); }
};

// Exported and imported again, the bundled schools' files come back byte
// for byte: into the folder they came from (nothing to write) and into an
// empty one.
TEST_F(WorkbookCliTest, SchoolDataRoundTripKeepsEveryByte)
{
    for (const std::string school : {"school", "small"}) {
        SCOPED_TRACE(school);
        fs::remove_all(Dir());
        fs::create_directory(Dir());
        Use(school);
        const auto originals = Files();
        const std::string book = Book(school + ".xlsx");
        SOutcome outcome = Run({"export", "--xlsx", book, "--school-data"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // A sheet a file: the bundled school has a double lesson table and
        // teacher day caps and exclusive teachers too.
        EXPECT_EQ(outcome.out, "已写入 " + book + (school == "school" ? " (11 张工作表)\n" : " (8 张工作表)\n"));

        outcome = Run({"import", "--xlsx", book, "--yes"});
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("数据没有改变, 不需要写入"), std::string::npos) << outcome.out;
        EXPECT_EQ(Files(), originals);

        // A folder without a school gets one only when asked with --new.
        for (const char* name : kDataFiles)
            fs::remove(data.Path() / "database" / name);
        fs::remove(data.Path() / "database" / "LTYS.txt");
        fs::remove(data.Path() / "database" / "JSRKL.txt");
        fs::remove(data.Path() / "database" / "JSHC.txt");
        outcome = Run({"import", "--xlsx", book, "--yes", "--new"});
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        const std::string written = std::string("已写入: BJSWH.txt KSWH.txt JSDAWH.txt JSRKWH.txt ZCKYS.txt "
                                                "KMKCYS.txt XBYS.txt QTYS.txt")
            + (school == "school" ? " LTYS.txt JSRKL.txt JSHC.txt\n" : "\n");
        EXPECT_NE(outcome.out.find(written), std::string::npos) << outcome.out;
        EXPECT_EQ(Files(), originals);
    }
}

// A clerk's own workbook: sheets of other names, a title and a blank row
// above the header, columns by other headers in another order, numbers
// typed as text, classes as 1 and 1班, 七年级 for 初一; a sheet of notes
// passed over. What the teachers' sheet lacks (the sex) stays as the file
// has it.
TEST_F(WorkbookCliTest, ClerksWorkbookIsImported)
{
    Use("small");
    const auto before = Files();
    const std::string book = Book("教师任课.xlsx");
    WriteBook(book,
              {{"说明", {{"请在下面两张表里填写"}}},
               {"教师名单",
                {{"2026学年教师名单"},
                 {},
                 {"姓名", "出生年", "工号"},
                 {"向帆", "1979", "001"},
                 {},
                 {" 郝兰梅 ", 1991.0, "003"},
                 {"李新", "1995", "101"}}},
               {"任课表",
                {{"班", "节数", "学科", "年级", "编号"},
                 {"1班", "2", "政治", "七年级", "001"},
                 {1.0, 5.0, "语文", "初二", "003"},
                 {"2", "６", "数学", "高二年级", "101"}}}});

    SOutcome outcome = Run({"import", "--xlsx", book, "--no"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    for (const char* line : {"  工作表(说明) 不是学校数据, 略过\n",
                             "  工作表(教师名单) → JSDAWH.txt\n",
                             "  工作表(任课表) → JSRKWH.txt\n",
                             "教师(JSDAWH.txt): 新增1位, 修改1位, 删除24位\n",
                             "    新增: 101 李新\n",
                             "    修改: 003 郝兰梅: 出生年份 1990→1991\n",
                             "    删除: 002 安东强\n",
                             "    新增: 101 李新 高二2班 数学 6节\n",
                             "未写入\n"})
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << "\n" << outcome.out;
    EXPECT_NE(outcome.err.find("是否写入 [否]"), std::string::npos) << outcome.err;
    EXPECT_EQ(Files(), before);

    outcome = Run({"import", "--xlsx", book, "--yes"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("已写入: JSDAWH.txt JSRKWH.txt\n"), std::string::npos) << outcome.out;
    EXPECT_EQ(data.ReadUtf8("database/JSDAWH.txt"),
              "<techerinfo>\r\n\t001\t向帆\t1979\t男\t\r\n\t003\t郝兰梅\t1991\t女\t\r\n"
              "\t101\t李新\t1995\t\t\r\n</techerinfo>\r\n");
    EXPECT_EQ(data.ReadUtf8("database/JSRKWH.txt"),
              "<techerkc>\r\n\t001\t向帆\t初一\t1班\t政治\t2\t\r\n\t003\t郝兰梅\t初二\t1班\t语文\t5\t\r\n"
              "\t101\t李新\t高二\t2班\t数学\t6\t\r\n</techerkc>\r\n");
    auto after = Files();
    after["JSDAWH.txt"] = before.at("JSDAWH.txt");
    after["JSRKWH.txt"] = before.at("JSRKWH.txt");
    EXPECT_EQ(after, before) << "only the teachers and the assignments change";

    // A CSV file in GBK, named for its sheet, with the sex and without the
    // year of birth.
    std::string csv;
    ASSERT_TRUE(CGbkCodec::FromUtf8("编号,姓名,性别\r\n001,向帆,男\r\n003,郝兰梅,女\r\n101,李新,女\r\n", csv));
    scratch.WriteBytes("教师.csv", csv);
    outcome = Run({"import", "--xlsx", Book("教师.csv"), "--yes"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("    修改: 101 李新: 性别 (空)→女\n"), std::string::npos) << outcome.out;
    EXPECT_EQ(data.ReadUtf8("database/JSDAWH.txt"),
              "<techerinfo>\r\n\t001\t向帆\t1979\t男\t\r\n\t003\t郝兰梅\t1991\t女\t\r\n"
              "\t101\t李新\t1995\t女\t\r\n</techerinfo>\r\n");
}

// A workbook with wrong rows writes nothing; every problem is told with
// its sheet, its row as the spreadsheet numbers it and its column.
TEST_F(WorkbookCliTest, WrongWorkbookIsRefusedNamingSheetRowAndColumn)
{
    Use("small");
    // No assignments: a teachers' sheet of a few rows leaves out no teacher
    // still assigned, and each case has only the problem it shows.
    data.Write("database/JSRKWH.txt", "<techerkc>\n</techerkc>\n");
    const auto before = Files();
    const std::vector<Cell> teachersHead = {"教师编号", "姓名", "出生年份", "性别"};
    const std::vector<Cell> assignmentsHead = {"教师编号", "教师姓名", "年级", "班级", "科目", "周课时"};
    const struct {
        const char* what;
        std::string sheet;
        Rows rows;
        std::vector<std::string> problems;
    } cases[] = {
        {"duplicate teacher number", "教师",
         {teachersHead, {"001", "向帆", "1979", "男"}, {"001", "安东强", "1962", "男"}},
         {"工作表(教师)第3行A列(教师编号): 教师编号(001)重复, 第2行已有"}},
        {"unknown subject", "任课",
         {assignmentsHead, {"001", "向帆", "初一", "1班", "信息技术", "2"}},
         {"工作表(任课)第2行E列(科目): 科目(信息技术)不是学校的科目"}},
        {"class beyond the grade's count", "任课",
         {assignmentsHead, {}, {"001", "向帆", "初一", "3班", "政治", "2"}},
         {"工作表(任课)第3行D列(班级): 没有初一3班: 初一只有1个班"}},
        {"name not in GBK", "教师",
         {{"全校教师"}, teachersHead, {"027", "王\xF0\x9F\x98\x80", "1980", "男"}},
         {"工作表(教师)第3行B列(姓名): (王\xF0\x9F\x98\x80)中有GBK编码没有的字, 不能写入数据文件"}},
        {"lessons not a number", "任课",
         {assignmentsHead, {"001", "向帆", "初一", "1班", "政治", "两节"},
          {"003", "郝兰梅", "初一", "1班", "语文", 2.5}},
         {"工作表(任课)第2行F列(周课时): 周课时(两节)须是0到35的整数",
          "工作表(任课)第3行F列(周课时): 周课时(2.5)须是0到35的整数"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string book = Book("错误.xlsx");
        WriteBook(book, {{test.sheet, test.rows}});
        const SOutcome outcome = Run({"import", "--xlsx", book, "--yes"});
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        std::string expected = "有" + std::to_string(test.problems.size()) + "处错误, 没有写入任何文件:\n";
        for (const std::string& problem : test.problems)
            expected += problem + "\n";
        EXPECT_NE(outcome.out.find(expected), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err.find("是否写入"), std::string::npos) << outcome.err;
        EXPECT_EQ(Files(), before);
    }

    // No workbook, not a workbook, no file named: nothing read.
    scratch.WriteBytes("文本.xlsx", "教师编号,姓名");
    EXPECT_EQ(Run({"import", "--xlsx", Book("没有.xlsx")}).status, 2);
    const SOutcome outcome = Run({"import", "--xlsx", Book("文本.xlsx")});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("不是Excel工作簿"), std::string::npos) << outcome.err;
    EXPECT_EQ(Run({"import"}).status, 2);
    EXPECT_EQ(Files(), before);
}

// A data folder that holds none of the school's files gets a school only
// when asked: --yes answers "是否写入" alone, --new the question of the new
// school; without a terminal the answer is No.
TEST_F(WorkbookCliTest, AFolderWithoutASchoolGetsOneOnlyWhenAsked)
{
    Use("small");
    const std::string book = Book("学校.xlsx");
    ASSERT_EQ(Run({"export", "--xlsx", book, "--school-data"}).status, 0);
    const auto originals = Files();
    fs::remove_all(Dir());
    fs::create_directory(Dir());
    const auto nothing = [&] { return fs::is_empty(Dir()); };

    for (const std::vector<std::string>& answer :
         {std::vector<std::string> {"--yes"}, {"--no"}, {}}) {
        SCOPED_TRACE(testing::PrintToString(answer));
        std::vector<std::string> args = {"import", "--xlsx", book};
        args.insert(args.end(), answer.begin(), answer.end());
        const SOutcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("中没有学校的数据文件\n没有新建学校, 没有写入任何文件\n"),
                  std::string::npos)
            << outcome.out;
        EXPECT_NE(outcome.err.find("这里还没有学校, 是否新建? [否]"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find("提示: 文件("), std::string::npos) << "no file is missing: " << outcome.err;
        EXPECT_TRUE(nothing());
    }

    // --new without --yes: the changes are asked about, and No writes nothing.
    SOutcome outcome = Run({"import", "--xlsx", book, "--new"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("这里还没有学校, 是否新建? [是] (--new)"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("是否写入 [否]"), std::string::npos) << outcome.err;
    EXPECT_TRUE(nothing());

    outcome = Run({"import", "--xlsx", book, "--new", "--yes"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(Files(), originals);
    EXPECT_EQ(Run({"check"}).status, 0);
}

// What the readers would refuse is refused by the import, with the file,
// the sheet and the row named; nothing is written and the folder reads as
// before.
TEST_F(WorkbookCliTest, HostileCsvFilesWriteNothingAndTheFolderStillReads)
{
    Use("small");
    const auto before = Files();
    std::string megabyteName;
    ASSERT_TRUE(CGbkCodec::FromUtf8(std::string("教师编号,姓名\r\n001,"), megabyteName));
    for (int i = 0; i < 400000; ++i)
        megabyteName += "\xD5\xC5"; // 张: 800 KB of name, a line the readers would take
    megabyteName += "\r\n";
    scratch.WriteBytes("长名.csv", megabyteName);
    scratch.WriteBytes("年份.csv", "教师编号,姓名,出生年份\r\n001,A,3\r\n002,B,21\r\n");
    scratch.WriteBytes("空字节.csv", std::string("教师编号,姓名\r\n001,A\0B\r\n", 30));
    scratch.WriteBytes("大.csv", "教师编号,姓名\r\n001,A\r\n");
    ASSERT_EQ(truncate((scratch.Path() / "大.csv").c_str(), 100 << 20), 0);
    const struct {
        const char* file;
        int status;
        std::string message; // on stdout for problems, else on stderr
    } cases[] = {
        {"长名.csv", 1, "工作表(长名)第2行B列(姓名): (张张张张张张张张…)太长: 有400000个字, 最多30个字\n"},
        {"年份.csv", 1, "工作表(年份)第2行C列(出生年份): 出生年份(3)须在1900到"},
        {"年份.csv", 1, "工作表(年份): 缺少教师(003 郝兰梅), 但任课(JSRKWH.txt)中还有这位教师的"},
        {"空字节.csv", 2, "不是文本格式的CSV文件(第2行有NUL字节)"},
        {"大.csv", 2, "太大(超过16MB),无法读取"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        const SOutcome outcome = Run({"import", "--xlsx", Book(test.file), "--yes"});
        EXPECT_EQ(outcome.status, test.status) << outcome.out << outcome.err;
        const std::string& said = test.status == 1 ? outcome.out : outcome.err;
        EXPECT_NE(said.find(test.message), std::string::npos) << said;
        if (test.status == 1) {
            EXPECT_NE(outcome.out.find("工作簿 " + Book(test.file) + ":\n"), std::string::npos);
        }
        EXPECT_EQ(outcome.err.find("是否写入"), std::string::npos) << outcome.err;
        EXPECT_EQ(Files(), before);
    }
    EXPECT_EQ(Run({"check"}).status, 0);
}

// A workbook or PDF file that cannot be created says why.
TEST_F(WorkbookCliTest, ExportsThatCannotCreateTheFileSayWhy)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    const std::string nowhere = (scratch.Path() / "没有这个文件夹").string();
    const std::vector<std::string> exports[] = {
        {"--xlsx", nowhere + "/a.xlsx", "--all-classes"},
        {"--xlsx", nowhere + "/a.xlsx", "--school-data"},
        {"--pdf", nowhere + "/a.pdf", "--all-classes"},
        {"--pdf", scratch.Path().string(), "--all-classes"},
    };
    for (const auto& choice : exports) {
        SCOPED_TRACE(choice[1]);
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), choice.begin(), choice.end());
        const SOutcome outcome = Run(args);
        EXPECT_NE(outcome.status, 0);
        if (outcome.err.find("不能写PDF") != std::string::npos)
            continue; // built without Qt
        const std::string reason = choice[1] == scratch.Path().string() ? "是文件夹" : "文件或文件夹不存在";
        EXPECT_NE(outcome.err.find("wug-cli: 创建文件(" + choice[1] + ")失败: " + reason + "\n"),
                  std::string::npos)
            << outcome.err;
    }
}

// An .xls workbook is read by the reader program of the helper folder,
// found from wug-cli's own folder: installed elsewhere, wug-cli runs the
// reader installed beside it, never one of the build tree or of the
// current folder, and says so when there is none.
TEST_F(WorkbookCliTest, XlsIsReadByTheReaderInTheHelperFolder)
{
    Use("small");
    const auto before = Files();
    const std::string xls = std::string(WUG_SHEET_TEST_DATA) + "/teachers.xls";
    const std::string read = "  工作表(教师) → JSDAWH.txt\n";
    // From the build tree.
    SOutcome outcome = Run({"import", "--xlsx", xls, "--no"});
    EXPECT_NE(outcome.out.find(read), std::string::npos) << outcome.out << outcome.err;

    const fs::path helperDir(WUG_HELPER_DIR);
    if (helperDir.is_absolute())
        return; // the installed helper folder is not the test's to fill
    const fs::path bin = scratch.Path() / "usr" / "bin";
    const fs::path helpers = (bin / helperDir).lexically_normal();
    const fs::path here = scratch.Path() / "here";
    for (const fs::path& folder : {bin, helpers, here})
        fs::create_directories(folder);
    fs::copy_file(WUG_CLI_PATH, bin / "wug-cli");
    // A reader where the clerk works is never run.
    fs::copy_file(WUG_XLS_READER_PATH, here / "wug-xls-reader");
    const std::vector<std::string> args = {"import", "--data", Dir(), "--xlsx", xls, "--no"};
    const std::string program = (bin / "wug-cli").string();
    outcome = RunProgram(program, args, scratch.Path(), here);
    EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("不能启动读取程序(" + (helpers / "wug-xls-reader").string()
                               + "): 文件或文件夹不存在"),
              std::string::npos)
        << outcome.err;

    fs::copy_file(WUG_XLS_READER_PATH, helpers / "wug-xls-reader");
    outcome = RunProgram(program, args, scratch.Path(), here);
    EXPECT_NE(outcome.out.find(read), std::string::npos) << outcome.out << outcome.err;
    EXPECT_EQ(Files(), before);
}

// Both workbook exports write through a symbolic link into its target,
// refuse a pipe, and tell a write that ran out of room as a failure.
TEST_F(WorkbookCliTest, WorkbookExportsFollowLinksAndRefusePipes)
{
    Use("small");
    ASSERT_EQ(Run({"generate", "--seed", "20260901", "--yes", "--quiet"}).status, 0);
    const std::pair<std::vector<std::string>, std::string> exports[] = {
        {{"--school-data"}, "班级"}, {{"--all-classes"}, "全校总表"}};
    for (const auto& [choice, firstSheet] : exports) {
        SCOPED_TRACE(choice[0]);
        const auto run = [&](const std::string& file) {
            std::vector<std::string> args = {"export", "--xlsx", file};
            args.insert(args.end(), choice.begin(), choice.end());
            return Run(args);
        };

        const fs::path target = scratch.Path() / "目标.xlsx";
        const fs::path link = scratch.Path() / "链接.xlsx";
        fs::remove(link);
        scratch.WriteBytes("目标.xlsx", "an older file");
        fs::create_symlink("目标.xlsx", link);
        SOutcome outcome = run(link.string());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find("已写入 " + link.string()), std::string::npos);
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "目标.xlsx");
        CXlsxReader workbook;
        ASSERT_TRUE(workbook.Open(target.string())) << workbook.Error();
        EXPECT_EQ(workbook.SheetNames().front(), firstSheet);

        const fs::path fifo = scratch.Path() / "管道.xlsx";
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        outcome = run(fifo.string());
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find("创建文件(" + fifo.string() + ")失败"), std::string::npos)
            << outcome.err;
        EXPECT_EQ(outcome.out.find("已写入"), std::string::npos);
        EXPECT_TRUE(fs::is_fifo(fifo));

        // Room for a few KB only: the write stops short.
        scratch.WriteBytes("目标.xlsx", "an older file");
        {
            const CFileSizeLimit limit(2048);
            outcome = run(target.string());
        }
        EXPECT_EQ(outcome.status, 1) << outcome.out;
        EXPECT_NE(outcome.err.find("写入文件(" + target.string() + ")失败"), std::string::npos)
            << outcome.err;
        EXPECT_EQ(outcome.out.find("已写入"), std::string::npos);
        EXPECT_EQ(scratch.ReadBytes("目标.xlsx"), "an older file");
    }
}

} // namespace
