/*
 * Feeds workbooks and CSV files to CWorkbookReader and compares the sheets, or the exact message
 * of a refusal, with what is expected. Input comes from three sources: libxlsxwriter, XML parts
 * packed by Zip, and bytes spelled out in the test or read from a data file. MustRead and SheetsOf
 * turn good input into plain name and row pairs; tests of bad input call the reader themselves and
 * look at the error. Across the formats, a cell is expected as text, gaps before a filled cell or
 * row as empty ones, and empty cells at the end of a row not at all.
 */
#include "CsvReader.h"
#include "NumberText.h"
#include "WorkbookReader.h"

#include "foundation/GbkCodec.h"
#include "foundation/LineReader.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Members = std::map<std::string, std::string>;

// A file that cannot be opened gives an empty string and no failure here; the caller's own checks
// then fail on the content.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A zip container of the members, as bytes.
std::string Zip(const CTempDataFolder& folder, const Members& members)
{
    // Each call overwrites the same package.zip, so one folder serves many packages; callers keep
    // the returned bytes, not the path.
    const std::string path = folder.PathOf("package.zip");
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, data] : members) {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it and reads it only in zip_close. The members must therefore outlive that call.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // The archive is written to disk here, so the file can be read back only afterwards.
    EXPECT_EQ(zip_close(archive), 0);
    return ReadAll(path);
}

// For input that has to be read: besides success it demands an empty error, so a reader that
// succeeds but leaves a message fails too.
SWorkbookData MustRead(const std::string& bytes, const std::string& name)
{
    SWorkbookData book;
    std::string error;
    EXPECT_TRUE(CWorkbookReader::ReadBytes(bytes, name, book, error)) << error;
    EXPECT_EQ(error, "");
    return book;
}

// The sheets by name, in order.
std::vector<std::pair<std::string, Rows>> SheetsOf(const SWorkbookData& book)
{
    std::vector<std::pair<std::string, Rows>> sheets;
    for (const SSheetData& sheet : book.sheets)
        sheets.emplace_back(sheet.name, sheet.rows);
    return sheets;
}

// ---------------------------------------------------------------- numbers

TEST(NumberTextTest, NumbersReadAsASpreadsheetShowsThem)
{
    // Numbers come out with at most 15 significant digits. 3.0000000000000004 needs 17 and rounds
    // to 3; 123456789012345 has just 15 and stays whole; the 19 digits of 1234567890123456789 are
    // cut and shown with an exponent. An exponent has a sign and at least two digits, as in 1E-07.
    // Text that is not wholly a number is left alone, and so is nan, which number parsers often
    // accept.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3"},
        {"3.0", "3"},
        {"1.0E+2", "100"},               // LibreOffice
        {"3.0000000000000004", "3"},     // a sum of fractions
        {"0.30000000000000004", "0.3"},
        {"2.5", "2.5"},
        {"-12.75", "-12.75"},
        {"-0", "0"},
        {" 7 ", "7"},
        {"123456789012345", "123456789012345"},
        {"1e20", "1E+20"},
        {"1234567890123456789", "1.23456789012346E+18"},
        {"1e-7", "1E-07"},
        {"45536", "45536"},              // a date's serial number
        {"abc", "abc"},                  // not a number: as it is
        {"12abc", "12abc"},
        {"nan", "nan"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(CNumberText::OfStored(stored), shown) << stored;
}

// ------------------------------------------------ an Excel-like workbook

TEST(WorkbookReaderTest, WorkbookWrittenLikeExcelReadsCellByCell)
{
    CTempDataFolder folder;
    const std::string path = folder.PathOf("教师名单.xlsx");
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* teachers = workbook_add_worksheet(workbook, "教师");
    // libxlsxwriter counts rows and columns from 0, so (2, 4) is cell E3. Row 2 is never written
    // and has to come back as an empty row, or the rows below it would move up.
    worksheet_write_string(teachers, 0, 0, "全校教师名单", nullptr); // a title row
    worksheet_write_string(teachers, 2, 0, "工号", nullptr);
    worksheet_write_string(teachers, 2, 1, "姓名", nullptr);
    worksheet_write_string(teachers, 2, 2, "出生年份", nullptr);
    worksheet_write_string(teachers, 2, 4, "备注", nullptr); // a gap before it
    worksheet_write_number(teachers, 3, 0, 1, nullptr);
    worksheet_write_string(teachers, 3, 1, " 王芳 ", nullptr); // kept as typed
    worksheet_write_number(teachers, 3, 2, 1985, nullptr);
    worksheet_write_boolean(teachers, 3, 4, 1, nullptr);
    worksheet_write_string(teachers, 4, 0, "T02", nullptr);
    worksheet_write_string(teachers, 4, 1, "张伟\n(兼)", nullptr);
    worksheet_write_number(teachers, 4, 2, 2.5, nullptr);
    // The last argument is the result stored beside the formula. The reader is to give that
    // result, xy here and 2 in the next cell, not the formula's text.
    worksheet_write_formula_str(teachers, 4, 4, "=\"x\"&\"y\"", nullptr, "xy");
    worksheet_write_formula_num(teachers, 4, 5, "=1+1", nullptr, 2);
    // A date is stored as a count of days, and the cell's format does not change what is read:
    // 2024-09-01 comes back as 45536.
    lxw_datetime date = {2024, 9, 1, 0, 0, 0};
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    worksheet_write_datetime(teachers, 5, 0, &date, dateFormat);
    // The cell has a style but no value, and nothing follows it, so the expected rows end at the
    // seventh; row 8 does not appear.
    worksheet_write_blank(teachers, 7, 3, dateFormat); // a styled empty cell
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    char li[] = "李";
    char na[] = "娜";
    lxw_rich_string_tuple first = {bold, li};
    lxw_rich_string_tuple second = {nullptr, na};
    // The list of runs ends with a null pointer. The bold 李 and the plain 娜 are to be joined into
    // one text, 李娜.
    lxw_rich_string_tuple* runs[] = {&first, &second, nullptr};
    worksheet_write_rich_string(teachers, 6, 1, runs, nullptr);

    lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "=教师!$C$4:$C$5");
    // A chart sheet has no cells. It stands between two worksheets, so leaving it out must not
    // shift the names or contents of the sheets after it.
    lxw_chartsheet* chartsheet = workbook_add_chartsheet(workbook, "图表");
    chartsheet_set_chart(chartsheet, chart);

    lxw_worksheet* assignments = workbook_add_worksheet(workbook, "任课");
    worksheet_write_string(assignments, 0, 0, "科目", nullptr);
    worksheet_write_number(assignments, 0, 1, 6, nullptr);
    workbook_add_worksheet(workbook, "空白");
    // Closing writes the file and frees the workbook with its sheets and formats; none of the
    // pointers above may be used after it.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    SWorkbookData book;
    std::string error;
    ASSERT_TRUE(CWorkbookReader::Read(path, book, error)) << error;
    const Rows expected = {
        {"全校教师名单"},
        {},
        {"工号", "姓名", "出生年份", "", "备注"},
        {"1", " 王芳 ", "1985", "", "TRUE"},
        {"T02", "张伟\n(兼)", "2.5", "", "xy", "2"},
        {"45536"},
        {"", "李娜"},
    };
    // The chart sheet is missing from the list, while the worksheet without cells is there with no
    // rows.
    EXPECT_EQ(SheetsOf(book), (std::vector<std::pair<std::string, Rows>>{
                                  {"教师", expected}, {"任课", {{"科目", "6"}}}, {"空白", {}}}));
}

// --------------------------------- how WPS and LibreOffice write a workbook

const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";

// The body goes in as it is, so it has to be XML already, as Relation makes it.
std::string Relations(const std::string& body)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        + body + "</Relationships>";
}

// The kind is the last part of the type's address and tells a worksheet from a chart sheet or the
// shared strings. The strict variant writes its relationship by hand because its types begin
// differently.
std::string Relation(const std::string& id, const std::string& kind, const std::string& target)
{
    return "<Relationship Id=\"" + id
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind
        + "\" Target=\"" + target + "\"/>";
}

// A package given as part names with their contents, and the sheets the reader has to make of it.
struct SVariant {
    const char* name;
    Members members;
    std::vector<std::pair<std::string, Rows>> sheets;
};

std::vector<SVariant> Variants()
{
    // Leads from the package to its workbook part. The strict variant goes without it, so there
    // the reader has to look in xl/workbook.xml by itself.
    const std::string packageRels =
        Relations(Relation("rId1", "officeDocument", "xl/workbook.xml"));
    // In the first variant 教师 points to rId2 and so to sheet2.xml; going by the order of the parts
    // would swap the two sheets. The hidden sheet is read like the other. The phonetic オウ is left
    // out of the name. Escapes are decoded once: _x000D_ becomes a carriage return, and _x005F_
    // becomes an underscore, after which the rest, x0041_, stays as text instead of turning into
    // A.
    std::vector<SVariant> variants;

    // Prefixed elements (x:), absolute targets, the second sheet's part
    // listed first, shared strings with rich text runs and phonetic runs.
    variants.push_back(
        {"PrefixedAbsoluteRichText",
         {{"[Content_Types].xml", kContentTypes},
          {"_rels/.rels", packageRels},
          {"xl/workbook.xml",
           R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
           R"(<x:sheets><x:sheet name="教师" sheetId="1" r:id="rId2"/>)"
           R"(<x:sheet name="任课" sheetId="2" state="hidden" r:id="rId1"/></x:sheets></x:workbook>)"},
          {"xl/_rels/workbook.xml.rels",
           Relations(Relation("rId1", "worksheet", "/xl/worksheets/sheet1.xml")
                     + Relation("rId2", "worksheet", "/xl/worksheets/sheet2.xml")
                     + Relation("rId3", "sharedStrings", "/xl/sharedStrings.xml"))},
          {"xl/sharedStrings.xml",
           R"(<x:sst xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<x:si><x:t>姓名</x:t></x:si>)"
           R"(<x:si><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">王 </x:t></x:r>)"
           R"(<x:r><x:t>芳</x:t></x:r><x:rPh sb="0" eb="1"><x:t>オウ</x:t></x:rPh>)"
           R"(<x:phoneticPr fontId="1"/></x:si>)"
           R"(<x:si><x:t>A_x000D_B_x005F_x0041_</x:t></x:si></x:sst>)"},
          {"xl/worksheets/sheet1.xml",
           R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<x:sheetData><x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c></x:row></x:sheetData>)"
           R"(</x:worksheet>)"},
          {"xl/worksheets/sheet2.xml",
           R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<x:sheetData><x:row r="2"><x:c r="B2" t="s"><x:v>1</x:v></x:c>)"
           R"(<x:c r="C2" t="s"><x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>)"}},
         {{"教师", {{}, {"", "王 芳", "A\rB_x0041_"}}}, {"任课", {{"姓名"}}}}});

    // The strict namespace, no package relationships (the workbook found
    // where it usually is), relative targets with "./" and "..".
    variants.push_back(
        {"StrictNamespace",
         {{"[Content_Types].xml", kContentTypes},
          {"xl/workbook.xml",
           R"(<workbook xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main" )"
           R"(xmlns:r="http://purl.oclc.org/ooxml/officeDocument/relationships">)"
           R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
          {"xl/_rels/workbook.xml.rels",
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet" )"
           R"(Target="./sheets/../worksheets/sheet1.xml"/></Relationships>)"},
          {"xl/worksheets/sheet1.xml",
           R"(<worksheet xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><sheetData>)"
           R"(<row r="1"><c r="A1" t="inlineStr"><is><t>编号</t></is></c><c r="B1"><v>12</v></c></row>)"
           R"(</sheetData></worksheet>)"}},
         {{"Sheet1", {{"编号", "12"}}}}});

    // Rows and cells without positions (each follows the one before),
    // inline strings with runs, formula results, LibreOffice's number forms,
    // booleans and errors; a chart sheet between the worksheets.
    variants.push_back(
        {"NoPositionsInlineStrings",
         {{"[Content_Types].xml", kContentTypes},
          {"_rels/.rels", packageRels},
          {"xl/workbook.xml",
           R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
           R"(<sheets><sheet name="任课" sheetId="1" r:id="rId1"/><sheet name="图" sheetId="2" r:id="rId2"/>)"
           R"(</sheets></workbook>)"},
          {"xl/_rels/workbook.xml.rels",
           Relations(Relation("rId1", "worksheet", "worksheets/sheet1.xml")
                     + Relation("rId2", "chartsheet", "chartsheets/sheet1.xml"))},
          {"xl/worksheets/sheet1.xml",
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n"
           "<sheetData>\n"
           "<row><c t=\"inlineStr\"><is><r><t>语</t></r><r><t>文</t></r></is></c>"
           "<c><v>1.0E+2</v></c><c><v>3.0000000000000004</v></c></row>\n"
           "<row r=\"3\"><c t=\"str\"><f>A1&amp;\"\"</f><v>语文</v></c><c t=\"b\"><v>0</v></c>"
           "<c t=\"e\"><f>NA()</f><v>#N/A</v></c><c r=\"F3\"><v>-2.5</v></c><c/><c><v>7</v></c></row>\n"
           "<row><c r=\"B4\" s=\"1\"/></row>\n"
           "<row><c r=\"B5\"><v>1</v></c></row>\n"
           "</sheetData></worksheet>"}},
         {{"任课",
           {{"语文", "100", "3"}, {}, {"语文", "FALSE", "#N/A", "", "", "-2.5", "", "7"}, {},
            {"", "1"}}}}});
    // In the last variant the first row has no number and is row 1; r="3" leaves row 2 empty, and
    // the next row is 4, whose only cell has a style and no value. In row 3 three cells fill A to
    // C, F3 skips D and E, the empty cell after it takes G, and 7 lands in H. In row 5 the cell B5
    // leaves A empty.
    return variants;
}

TEST(WorkbookReaderTest, WorkbooksOfOtherSpreadsheetProgramsReadAlike)
{
    CTempDataFolder folder;
    for (const SVariant& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        // Each package is zipped and read as bytes, so the variants can share one folder although
        // its package.zip is replaced each time.
        const SWorkbookData book = MustRead(Zip(folder, variant.members), "学校.xlsx");
        EXPECT_EQ(SheetsOf(book), variant.sheets);
    }
}

// ------------------------------------------------------------ .xls (BIFF)

TEST(WorkbookReaderTest, ExcelNinetySevenWorkbookReads)
{
    // Written by tests/sheet/data/make_teachers_xls.py.
    const std::string path = std::string(WUG_SHEET_TEST_DATA) + "/teachers.xls";
    SWorkbookData book;
    std::string error;
    ASSERT_TRUE(CWorkbookReader::Read(path, book, error)) << error;
    EXPECT_EQ(SheetsOf(book),
              (std::vector<std::pair<std::string, Rows>>{
                  {"教师",
                   {{"教师编号", "姓名", "出生年份", "性别"},
                    {"T01", "王芳", "1985", "女"},
                    {},
                    {"T02", " 张伟 ", "1990", "男"},
                    {"7", "2.5", "45536", "1"}}},
                  {"任课", {{"科目", "周课时"}, {"语文", "6"}}}}));
    // The same bytes under another name: the content decides.
    EXPECT_EQ(SheetsOf(MustRead(ReadAll(path), "teachers.xlsx")), SheetsOf(book));

    // A directory entry whose name is longer than an entry holds (libfreexl
    // would read past its buffer), and a sector size the format lacks.
    std::string bytes = ReadAll(path);
    // Sector n starts at (n + 1) * 512, since the header takes the first 512 bytes: (9 + 1) * 512
    // = 5120.
    const std::size_t directory = 5120; // sector 9 of 512 bytes, after the header
    std::string longName = bytes;
    // An entry takes 128 bytes, so this is the second one. The length of its name is two bytes at
    // 0x40, low byte first: 0x2020 is 8224, while the name field holds 64 bytes.
    longName[directory + 128 + 0x40] = '\x20';
    longName[directory + 128 + 0x41] = '\x20';
    std::string oddSector = bytes;
    // The size is stored as a power of two, so 10 asks for sectors of 1024 bytes.
    oddSector[0x1E] = 10;
    // libfreexl sets up a sheet's cells at each DIMENSION record and loses
    // the earlier ones: a sheet that repeats it (found by fuzz_xls; and an
    // Excel 4 sheet of its own) is damaged.
    const std::string repeated = ReadAll(std::string(WUG_TEST_DATA_DIR) + "/fuzz/xls/freexl-dimensions.xls");
    // The lengths are passed because the literals hold NUL bytes, at which a string made from the
    // pointer alone would end.
    const std::string bof4("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10);
    // A record is a two-byte type, a two-byte length, low byte first, and the content: 0x0E is 14,
    // the number of filler bytes appended. Change one and the other has to follow, or the second
    // record is no longer found where the first ends.
    const std::string dimension = std::string("\x00\x02\x0E\x00", 4) + std::string(14, '\x01');
    const std::string excel4 = bof4 + dimension + dimension + std::string("\x0A\x00\x00\x00", 4);
    for (const std::string& damaged : {longName, oddSector, repeated, excel4}) {
        // The error and the book are shared by the rounds, so the old message is cleared to show
        // that each refusal writes its own.
        error.clear();
        EXPECT_FALSE(CWorkbookReader::ReadBytes(damaged, "教师.xls", book, error));
        EXPECT_EQ(error, "文件(教师.xls)已损坏,不是可以读取的Excel 97-2003工作簿(.xls)");
    }
}

// ------------------------------------------------------------------- CSV

std::string Gbk(const std::string& utf8)
{
    // Fails the test if a character has no GBK form; otherwise a case could quietly check
    // something other than it says.
    std::string gbk;
    EXPECT_TRUE(CGbkCodec::FromUtf8(utf8, gbk));
    return gbk;
}

TEST(WorkbookReaderTest, CsvInTheEncodingsAndSeparatorsSpreadsheetsSave)
{
    const Rows teachers = {{"教师编号", "姓名", "出生年份"}, {"1", "王芳", "1985"}};
    const std::string utf8 = "教师编号,姓名,出生年份\r\n1,王芳,1985\r\n";
    // Both lengths are given because the text holds NUL bytes, one in each ASCII character: the
    // mark is 2 bytes, the five characters after it are 10.
    const std::string utf16 = std::string("\xFF\xFE", 2)
        + std::string("\x59\x65\x08\x5E\x2C\x00\x0A\x00\x31\x00", 10); // 教师,\n1
    // In the quoted case a doubled quote gives one, CR LF inside quotes becomes LF, and text after
    // a closing quote joins the cell, so "q"tail is qtail. The blank line and the line with just
    // an empty quoted cell both give an empty row, and the cell after the last comma is dropped. A
    // line with both a tab and a comma is split at the comma alone.
    const std::pair<const char*, std::pair<std::string, Rows>> cases[] = {
        {"utf8", {utf8, teachers}},
        {"utf8 with mark", {"\xEF\xBB\xBF" + utf8, teachers}},
        {"gbk", {Gbk(utf8), teachers}},
        {"lf only, no end", {"教师编号,姓名,出生年份\n1,王芳,1985", teachers}},
        {"tabs", {"教师编号\t姓名\t出生年份\n1\t王芳\t1985\n", teachers}},
        {"semicolons", {"教师编号;姓名;出生年份\n1;王芳;1985\n", teachers}},
        {"utf16 with mark", {utf16, {{"教师"}, {"1"}}}},
        {"quoted",
         {"\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n\r\n,x, y \r\n\"\"\n\"q\"tail,\n",
          {{"a,b", "say \"hi\"", "two\nlines"}, {}, {"", "x", " y "}, {}, {"qtail"}}}},
        {"commas decide over tabs", {"a\tb,c\n", {{"a\tb", "c"}}}},
        {"lone cr", {"a,b\rc\r", {{"a", "b"}, {"c"}}}},
    };
    for (const auto& [what, test] : cases) {
        SCOPED_TRACE(what);
        // Only the name is used, no file is opened. The sheet is called 教师: the folders and the
        // extension are taken off.
        const SWorkbookData book = MustRead(test.first, "/tmp/课程/教师.csv");
        EXPECT_EQ(SheetsOf(book), (std::vector<std::pair<std::string, Rows>>{{"教师", test.second}}));
    }
}

// ------------------------------------------------------------- bad input

TEST(WorkbookReaderTest, BadInputIsRefusedWithAMessageNamingTheFile)
{
    CTempDataFolder folder;
    const std::string sheetHead =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    // Packs one worksheet, and shared strings if given, into the smallest workbook the cases need,
    // so that only the sheet's XML differs between them. The sheet is always 教师 and its part
    // xl/worksheets/sheet1.xml, which the expected messages name.
    const auto package = [&](const std::string& sheet, const std::string& strings = "") {
        Members members = {
            {"xl/workbook.xml",
             R"(<workbook xmlns:r="r"><sheets><sheet name="教师" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             Relations(Relation("rId1", "worksheet", "worksheets/sheet1.xml"))},
            {"xl/worksheets/sheet1.xml", sheet}};
        if (!strings.empty())
            members["xl/sharedStrings.xml"] = strings;
        return Zip(folder, members);
    };
    // One text of 1 MB that 300 cells show: more than a reader holds.
    std::string manyCopies = sheetHead + "<row>";
    // Each cell points to shared string 0. Copied out, that is 300 times 1 MB from parts that
    // unpack to little more than 1 MB, so a bound on the unpacked size alone would not stop it.
    for (int i = 0; i < 300; ++i)
        manyCopies += R"(<c t="s"><v>0</v></c>)";
    manyCopies += "</row></sheetData></worksheet>";
    const std::string longText = "<sst><si><t>" + std::string(1 << 20, 'x') + "</t></si></sst>";
    // Entities that expand into other entities can grow without measure from a few bytes. The
    // declaration is to be refused as bad XML, not expanded to lollol as the sheet's name.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;">]>)"
        R"(<workbook><sheets><sheet name="&lol2;" r:id="rId1"/></sheets></workbook>)";

    // The message is a part of the error, enough to tell the reasons apart. The last column is XFD
    // and the last row 1048576, so XFE1 and A1048577 are each one step outside. A99999999999999 is
    // refused as malformed, not as out of range. The truncated sheet breaks off in its third line,
    // after two line feeds. The cell with the missing shared string has no position of its own,
    // and the message still has to give A1.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"text named .xlsx", "教师编号,姓名", "文件(学校.xlsx)不是Excel工作簿"},
        {"empty", "", "文件(学校.xlsx)不是Excel工作簿(文件是空的)"},
        {"web page named .xls", "<html><table></table></html>", "可能是网页或XML格式"},
        {"damaged zip", std::string("PK\x03\x04", 4) + "garbage", "文件(学校.xlsx)已损坏"},
        {"zip without a workbook", Zip(folder, {{"word/document.xml", "<document/>"}}),
         "文件(学校.xlsx)不是Excel工作簿(缺少xl/workbook.xml)"},
        {"OpenDocument", Zip(folder, {{"mimetype", "x"}, {"content.xml", "<x/>"}}), ".ods"},
        {"workbook without relations",
         Zip(folder, {{"xl/workbook.xml", "<workbook/>"}}),
         "文件(学校.xlsx)已损坏: 缺少xl/_rels/workbook.xml.rels"},
        {"worksheet missing",
         Zip(folder, {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="A" id="rId1"/></sheets></workbook>)"},
                      {"xl/_rels/workbook.xml.rels",
                       Relations(Relation("rId1", "worksheet", "worksheets/sheet1.xml"))}}),
         "文件(学校.xlsx)已损坏: 缺少xl/worksheets/sheet1.xml"},
        {"truncated XML", package(sheetHead + "\n<row><c><v>1</v></c>\n<row"),
         "文件(学校.xlsx)已损坏: xl/worksheets/sheet1.xml第3行的XML格式不正确"},
        {"entities", Zip(folder, {{"xl/workbook.xml", laughs}}),
         "文件(学校.xlsx)已损坏: xl/workbook.xml第1行的XML格式不正确"},
        {"column beyond XFD", package(sheetHead + R"(<row><c r="XFE1"><v>1</v></c></row></sheetData></worksheet>)"),
         "文件(学校.xlsx)中工作表(教师)的单元格位置(XFE1)超出了工作表的范围"},
        {"row beyond the last", package(sheetHead + R"(<row><c r="A1048577"><v>1</v></c></row></sheetData></worksheet>)"),
         "文件(学校.xlsx)中工作表(教师)的单元格位置(A1048577)超出了工作表的范围"},
        {"huge reference", package(sheetHead + R"(<row><c r="A99999999999999"><v>1</v></c></row></sheetData></worksheet>)"),
         "文件(学校.xlsx)中工作表(教师)的单元格位置(A99999999999999)不正确"},
        {"row number beyond the last", package(sheetHead + R"(<row r="2000000"><c><v>1</v></c></row></sheetData></worksheet>)"),
         "文件(学校.xlsx)中工作表(教师)的行号(2000000)超出了工作表的范围"},
        {"shared string missing", package(sheetHead + R"(<row><c t="s"><v>3</v></c></row></sheetData></worksheet>)"),
         "文件(学校.xlsx)中工作表(教师)的单元格(A1)指向的共享字符串(3)不存在"},
        {"one text many times", package(manyCopies, longText), "文件(学校.xlsx)的内容太多"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The web page alone is read as .xls. It is picked by its label, so the two texts have to
        // be changed together.
        const std::string name = std::string(test.what) == "web page named .xls" ? "学校.xls" : "学校.xlsx";
        SWorkbookData book;
        // A sheet left from before: the last check shows that a refusal empties the book, so a
        // caller cannot take old sheets for the file's.
        book.sheets.push_back({"old", {}});
        std::string error;
        EXPECT_FALSE(CWorkbookReader::ReadBytes(test.bytes, name, book, error));
        EXPECT_NE(error.find(test.message), std::string::npos) << error;
        EXPECT_TRUE(book.sheets.empty());
    }
}

TEST(WorkbookReaderTest, ZipBombIsRefusedBeforeItUnpacks)
{
    CTempDataFolder folder;
    // 201 MB of blanks inside a worksheet packs into a few hundred KB.
    std::string sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    // The blanks stand between tags, where XML allows them, so the sheet is well-formed and its
    // size is the only reason to refuse it.
    sheet.append(std::size_t{201} << 20, ' ');
    sheet += "</sheetData></worksheet>";
    const std::string bytes = Zip(
        folder, {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="A" id="rId1"/></sheets></workbook>)"},
                 {"xl/_rels/workbook.xml.rels",
                  Relations(Relation("rId1", "worksheet", "worksheets/sheet1.xml"))},
                 {"xl/worksheets/sheet1.xml", sheet}});
    // The package is in bytes by now. Clearing alone would keep the 201 MB reserved, so
    // shrink_to_fit asks for them back before the reader runs.
    sheet.clear();
    sheet.shrink_to_fit();
    // Makes sure the package is really small, so that the refusal below comes from the unpacked
    // size and not from that of the file.
    ASSERT_LT(bytes.size(), std::size_t{2} << 20);
    SWorkbookData book;
    std::string error;
    EXPECT_FALSE(CWorkbookReader::ReadBytes(bytes, "炸弹.xlsx", book, error));
    EXPECT_EQ(error, "文件(炸弹.xlsx)解压后超过200MB,太大,无法读取");
}

TEST(WorkbookReaderTest, CsvFaultsNameTheLine)
{
    // The open quote swallows the rest of the file, yet the line named is the second, where it
    // began. In the next case the first line is good GBK, but 0x20 cannot follow 0x81 there. In
    // the last the mark settles on UTF-8, so GBK is not tried and 0xFF, which UTF-8 never uses, is
    // the fault.
    const std::pair<std::string, std::string> cases[] = {
        {"a,b\nc,\"open\nd,e\n", "文件(教师.csv)第2行的引号没有结束"},
        {Gbk("教师,姓名\n") + "\x81\x20\n", "文件(教师.csv)第2行既不是UTF-8也不是GBK编码"},
        {"\xEF\xBB\xBF\xFF", "文件(教师.csv)标明是UTF-8编码,但内容不是有效的UTF-8"},
    };
    for (const auto& [bytes, message] : cases) {
        SWorkbookData book;
        std::string error;
        EXPECT_FALSE(CWorkbookReader::ReadBytes(bytes, "教师.csv", book, error));
        EXPECT_EQ(error, message);
    }
}

// A CSV file with a NUL byte is no text file, and a line longer than a
// data file's line holds nothing an import could take: either is refused
// at its line, before a cell is read. A file of another name with a NUL
// byte is no workbook either.
TEST(WorkbookReaderTest, CsvWithNulOrAnOverlongLineIsRefusedAtTheLine)
{
    using namespace std::string_literals;
    // With 001, in front the line is four bytes over the limit.
    const std::string longLine = "001," + std::string(CLineReader::kMaxLineBytes, 'a') + "\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string name;
        std::string message;
    } cases[] = {
        {"NUL", "教师编号,姓名\n001,王\0芳\n"s, "教师.csv",
         "文件(教师.csv)不是文本格式的CSV文件(第2行有NUL字节)"},
        {"NUL in UTF-16", "\xFF\xFE" "a\0\n\0\0\0"s, "教师.csv",
         "文件(教师.csv)不是文本格式的CSV文件(第2行有NUL字节)"},
        {"NUL named .txt", "a\r\nb\r\n\0"s, "教师.txt",
         "文件(教师.txt)不是文本格式的CSV文件(第3行有NUL字节)"},
        {"NUL without a text's name", "a\0"s, "教师", "文件(教师)不是Excel工作簿"},
        {"a line of more than a megabyte", "教师编号,姓名\r\n" + longLine, "教师.csv",
         "文件(教师.csv)第2行过长(超过1MB)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SWorkbookData book;
        std::string error;
        EXPECT_FALSE(CWorkbookReader::ReadBytes(test.bytes, test.name, book, error));
        EXPECT_EQ(error, test.message);
        EXPECT_TRUE(book.sheets.empty());
    }
    // A line of just the limit is read.
    const std::string atLimit = "a," + std::string(CLineReader::kMaxLineBytes - 2, 'b') + "\n";
    const SWorkbookData book = MustRead(atLimit, "教师.csv");
    ASSERT_EQ(book.sheets.size(), 1u);
    ASSERT_EQ(book.sheets.front().rows.size(), 1u);
    EXPECT_EQ(book.sheets.front().rows.front().at(1).size(), CLineReader::kMaxLineBytes - 2);
}

// A CSV file larger than any school's data is refused before it is read
// (a file with a hole: it takes no room on the disk); a workbook of that
// size is read.
TEST(WorkbookReaderTest, CsvLargerThanItsBoundIsRefusedUnread)
{
    CTempDataFolder folder;
    const std::string path = folder.PathOf("教师.csv");
    folder.WriteBytes("教师.csv", "教师编号,姓名\r\n001,王芳\r\n");
    // Extends the small file to 100 MB with a hole, well past the bound of 16 MB.
    ASSERT_EQ(truncate(path.c_str(), 100 << 20), 0);
    SWorkbookData book;
    std::string error;
    EXPECT_FALSE(CWorkbookReader::Read(path, book, error));
    // Read names the whole path in its messages, where ReadBytes gives the name it was handed.
    EXPECT_EQ(error, "文件(" + path + ")太大(超过16MB),无法读取");

    // Just within the bound it is read (the hole reads as NUL bytes).
    ASSERT_EQ(truncate(path.c_str(), CCsvReader::kMaxFileBytes), 0);
    EXPECT_FALSE(CWorkbookReader::Read(path, book, error));
    EXPECT_EQ(error, "文件(" + path + ")不是文本格式的CSV文件(第3行有NUL字节)");
}

TEST(WorkbookReaderTest, PathsThatAreNoReadableFileAreRefused)
{
    CTempDataFolder folder;
    const std::string missing = folder.PathOf("没有.xlsx");
    const std::string fifo = folder.PathOf("管道.csv");
    // Opening a pipe for reading waits until someone writes to it. The reader therefore has to
    // look at the kind of file first; if it did not, this test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {missing, "文件(" + missing + ")不存在"},
        {folder.Path().string(), "(" + folder.Path().string() + ")是文件夹,不是文件"},
        {fifo, "(" + fifo + ")不是普通文件,不能读取"}, // read, it would wait for a writer
    };
    // The pipe is named .csv and the missing file .xlsx, so the refusal has to come before the
    // name or the content chooses a format.
    for (const auto& [path, message] : cases) {
        SWorkbookData book;
        std::string error;
        EXPECT_FALSE(CWorkbookReader::Read(path, book, error));
        EXPECT_EQ(error, message);
    }
}

} // namespace
