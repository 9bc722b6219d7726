#include "SheetTestSupport.h"

#include "TimetableBook.h"
#include "WorkbookWriter.h"

#include "foundation/DataFolder.h"
#include "support/FileSizeLimit.h"
#include "support/FullFileSystem.h"
#include "support/XlsxReader.h"
#include "timetable/Course_Element.h"

#include <filesystem>
#include <optional>
#include <set>

namespace {

using sheet_test::CellRef;
using sheet_test::SheetTest;
using EScope = CTimetableBook::EScope;

class WorkbookTest : public SheetTest {
protected:
    std::string Out(const std::string& name) const { return (out.Path() / name).string(); }

    // Lists the names in the output folder as a set, because a directory iterator promises no
    // order. The .filler file is left out, so that it never counts as something the export wrote.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out.Path()))
            if (entry.path().filename() != ".filler")
                names.insert(entry.path().filename().string());
        return names;
    }

    CTempDataFolder out;
};

TEST_F(WorkbookTest, CellsReadBackAsTheTimetable)
{
    Fill();
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::AllClasses, 0, 0, {}, error));
    ASSERT_TRUE(CWorkbookWriter::Write(book, Out("课程表.xlsx"), error)) << error;
    // Nothing but the workbook may remain, so a temporary file that outlives a successful write
    // fails here too.
    EXPECT_EQ(Files(), std::set<std::string>({"课程表.xlsx"}));

    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(Out("课程表.xlsx"))) << workbook.Error();
    ASSERT_EQ(workbook.SheetNames(),
              std::vector<std::string>({"全校总表", "初一(1)", "初一(2)", "初二(1)"}));

    // Every cell of every class sheet against the timetable.
    for (int i = 0; i < course->GetCount(); ++i) {
        const CCourse_Element* element = course->GetTimetableAt(i);
        // The sheet name is rebuilt from the element's numbers. Any grade other than 1 is taken as
        // 初二, so a third grade in the test data needs a change here.
        const std::string sheet = std::string(element->m_nGradeNo == 1 ? "初一" : "初二") + "("
            + std::to_string(element->m_nClassNo) + ")";
        EXPECT_EQ(workbook.Cell(sheet, "A1"), "课程表");
        EXPECT_EQ(workbook.Cell(sheet, "A2"), "( " + sheet + " )");
        EXPECT_EQ(workbook.Cell(sheet, "B3"), "星期一");
        EXPECT_EQ(workbook.Cell(sheet, "F3"), "星期五");
        EXPECT_EQ(workbook.Cell(sheet, "A4"), "第一节");
        EXPECT_EQ(workbook.Cell(sheet, "A8"), ""); // the midday gap
        // Row 8 holds the midday gap, so periods 1 to 4 stand in rows 4 to 7 and periods 5 to 7 in
        // rows 9 to 11.
        EXPECT_EQ(workbook.Cell(sheet, "A9"), "第五节");
        EXPECT_EQ(workbook.Cell(sheet, "A11"), "第七节");
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                // Expected text is worked out as for a printed cell: a period without a subject
                // reads 自习, and the teacher goes on a second line when the number has a name on
                // record.
                std::string expected = cell.Subject.empty() ? "自习" : cell.Subject;
                std::string name;
                if (course->Teachers().GetName(cell.TeacherId, name))
                    expected += "\n" + name;
                EXPECT_EQ(workbook.Cell(sheet, CellRef(day, period)), expected)
                    << sheet << " " << day << "," << period;
            }
        // Print setup and frozen panes are not cell values, so they are looked up in the sheet's
        // raw XML. Paper size 9 is A4, and a ySplit of 3 holds the title, the caption and the row
        // of weekdays in place.
        const std::string xml = workbook.SheetXml(sheet);
        EXPECT_NE(xml.find("orientation=\"landscape\""), std::string::npos);
        EXPECT_NE(xml.find("paperSize=\"9\""), std::string::npos);
        EXPECT_NE(xml.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos);
        EXPECT_NE(xml.find("horizontalCentered=\"1\""), std::string::npos);
        EXPECT_NE(xml.find("ySplit=\"3\""), std::string::npos); // the heads stay
        EXPECT_NE(xml.find("state=\"frozen\""), std::string::npos);
    }

    // The overview: classes across, the week's periods down.
    const std::string all = "全校总表";
    EXPECT_EQ(workbook.Cell(all, "C3"), "初一(1)");
    EXPECT_EQ(workbook.Cell(all, "E3"), "初二(1)");
    EXPECT_EQ(workbook.Cell(all, "A4"), "星期一");
    EXPECT_EQ(workbook.Cell(all, "B4"), "第一节");
    EXPECT_EQ(workbook.Cell(all, "C4"), "语文\n王芳");   // 初一(1), Monday 1
    EXPECT_EQ(workbook.Cell(all, "D4"), "数学\n张伟");   // 初一(2), Monday 1
    EXPECT_EQ(workbook.Cell(all, "A18"), "星期三");
    // The overview has no midday gap: the row is 4 + 7 * (day - 1) + (period - 1). Wednesday's
    // fifth period gives 4 + 14 + 4 = 22, and Friday's seventh 4 + 28 + 6 = 38.
    EXPECT_EQ(workbook.Cell(all, "C22"), "数学\n张伟");  // 初一(1), Wednesday 5
    EXPECT_EQ(workbook.Cell(all, "D38"), "语文\n张伟");  // 初一(2), Friday 7
    EXPECT_EQ(workbook.Cell(all, "E5"), "自习");
}

// The school's overview prints ten classes a page across, at one scale,
// with the title and the caption on the first page; whole days a page down.
TEST_F(WorkbookTest, OverviewPrintsTenClassesAPageAcross)
{
    school.classes = {12, 11, 0, 0, 0, 0};
    CDataFolder::Set(folder.Path().string()); // the school's folder, not the one written to
    school_files::WriteSchool(folder, school);
    course = std::make_unique<CCourse>(dialog, clock);
    for (int grade = 1; grade <= 2; ++grade)
        for (int c = 1; c <= school.classes[static_cast<std::size_t>(grade - 1)]; ++c)
            course->SetLesson(grade, c, 1, 1, "T1", "语文");
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::AllClasses, 0, 0, {}, error)) << error;
    ASSERT_TRUE(CWorkbookWriter::Write(book, Out("全校.xlsx"), error)) << error;
    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(Out("全校.xlsx"))) << workbook.Error();
    const std::string xml = workbook.SheetXml("全校总表");
    EXPECT_EQ(workbook.Cell("全校总表", "L3"), "初一(10)");
    // Breaks before the 11th and the 21st class (columns M and W).
    EXPECT_NE(xml.find("<colBreaks count=\"2\" manualBreakCount=\"2\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<brk id=\"12\""), std::string::npos);
    EXPECT_NE(xml.find("<brk id=\"22\""), std::string::npos);
    EXPECT_NE(xml.find("<rowBreaks"), std::string::npos);
    // A fixed scale, not a fit to the width, which would break anywhere.
    EXPECT_EQ(xml.find("fitToPage"), std::string::npos);
    EXPECT_NE(xml.find("scale=\""), std::string::npos);
    // The title and the caption over the first page's twelve columns.
    EXPECT_NE(xml.find("<mergeCell ref=\"A1:L1\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<mergeCell ref=\"A2:L2\"/>"), std::string::npos);
    // The heads of the rows and of the columns on every page.
    EXPECT_NE(workbook.Member("xl/workbook.xml").find("_xlnm.Print_Titles"), std::string::npos);
    // A class's own sheet still fits one page.
    EXPECT_NE(workbook.SheetXml("初二(11)").find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos);
}

// Teachers' sheets follow their numbers, not the order their lessons are
// met: numbers of digits by value, then the others as text.
TEST_F(WorkbookTest, TeacherSheetsFollowTheTeacherNumbers)
{
    course->SetLesson(1, 1, 1, 1, "120", "语文");
    course->SetLesson(1, 1, 1, 2, "T1", "数学");
    course->SetLesson(1, 1, 1, 3, "017", "数学");
    course->SetLesson(1, 2, 1, 1, "9", "语文");
    course->SetLesson(1, 2, 1, 2, "A7", "语文");
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::AllTeachers, 0, 0, {}, error)) << error;
    ASSERT_TRUE(CWorkbookWriter::Write(book, Out("教师.xlsx"), error)) << error;
    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(Out("教师.xlsx"))) << workbook.Error();
    EXPECT_EQ(workbook.SheetNames(), std::vector<std::string>({"9", "017", "120", "A7", "王芳"}));
}

TEST_F(WorkbookTest, TeacherSheets)
{
    Fill();
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::AllTeachers, 0, 0, {}, error));
    ASSERT_TRUE(CWorkbookWriter::Write(book, Out("教师.xlsx"), error)) << error;
    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(Out("教师.xlsx"))) << workbook.Error();
    EXPECT_EQ(workbook.SheetNames(), std::vector<std::string>({"王芳", "张伟(T2)", "张伟(T3)", "T9"}));
    EXPECT_EQ(workbook.Cell("王芳", "A2"), "( 王芳 )");
    EXPECT_EQ(workbook.Cell("张伟(T3)", "A2"), "( 张伟(T3) )"); // namesakes apart on paper too
    EXPECT_EQ(workbook.Cell("王芳", CellRef(1, 1)), "初一(1)\n语文");
    EXPECT_EQ(workbook.Cell("王芳", CellRef(2, 4)), "初二(1)\n语文");
    EXPECT_EQ(workbook.Cell("王芳", CellRef(3, 5)), "");
    EXPECT_EQ(workbook.Cell("张伟(T3)", CellRef(5, 7)), "初一(2)\n语文");
}

// A note (the timetable is incomplete) stands above the title of the first
// sheet only, whichever sheet comes first; that sheet's rows move one down.
TEST_F(WorkbookTest, NoteStandsAboveTheFirstSheetOnly)
{
    Fill();
    const std::string note = "课程表不完整: 还有3节课未排";
    for (const EScope scope : {EScope::Grade, EScope::AllTeachers}) {
        CTimetableBook book;
        std::string error;
        ASSERT_TRUE(book.Build(*course, scope, 1, 0, {}, error)) << error;
        book.SetNote(note);
        ASSERT_TRUE(CWorkbookWriter::Write(book, Out("课程表.xlsx"), error)) << error;
        CXlsxReader workbook;
        ASSERT_TRUE(workbook.Open(Out("课程表.xlsx"))) << workbook.Error();
        const std::vector<std::string> names = workbook.SheetNames();
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(workbook.Cell(names[0], "A1"), note);
        EXPECT_EQ(workbook.Cell(names[0], "A2"), "课程表");
        EXPECT_NE(workbook.SheetXml(names[0]).find("ySplit=\"4\""), std::string::npos);
        for (std::size_t i = 1; i < names.size(); ++i) {
            EXPECT_EQ(workbook.Cell(names[i], "A1"), "课程表") << names[i];
            EXPECT_EQ(workbook.Cell(names[i], "A4"), "第一节") << names[i];
        }
        if (scope == EScope::Grade) {
            EXPECT_EQ(workbook.Cell(names[0], "C4"), "初一(1)");
            EXPECT_EQ(workbook.Cell(names[0], "C5"), "语文\n王芳"); // Monday 1
        } else {
            EXPECT_EQ(workbook.Cell(names[0], "A5"), "第一节");
            EXPECT_EQ(workbook.Cell(names[0], "B5"), "初一(1)\n语文"); // 王芳, Monday 1
        }
    }
}

// A dated week's sheet: a changed lesson carries its mark under its lines,
// in red; the others are written as ever.
TEST_F(WorkbookTest, MarkedCellsShowTheirMarkInRed)
{
    STimetableSheet sheet;
    sheet.name = "初二(4)班 2027-03-08";
    sheet.caption = "初二(4)班 3月8日—3月12日";
    sheet.week[0][2] = {"数学", "李雷", "代"};
    sheet.week[1][0] = {"自习", "", "自习"};
    sheet.week[0][0] = {"数学", "王芳", ""};
    CTimetableBook book;
    book.AddSheet(sheet);
    std::string error;
    ASSERT_TRUE(CWorkbookWriter::Write(book, Out("week.xlsx"), error)) << error;
    CXlsxReader workbook;
    ASSERT_TRUE(workbook.Open(Out("week.xlsx"))) << workbook.Error();
    ASSERT_EQ(workbook.SheetNames(), std::vector<std::string>({sheet.name}));
    EXPECT_EQ(workbook.Cell(sheet.name, "A2"), "( " + sheet.caption + " )");
    EXPECT_EQ(workbook.Cell(sheet.name, CellRef(1, 3)), "数学\n李雷\n【代】");
    EXPECT_EQ(workbook.Cell(sheet.name, CellRef(2, 1)), "自习\n【自习】");
    EXPECT_EQ(workbook.Cell(sheet.name, CellRef(1, 1)), "数学\n王芳");
    // The marked cells have a style of their own (the red font).
    const std::string xml = workbook.SheetXml(sheet.name);
    const auto styleOf = [&xml](const std::string& ref) {
        const std::size_t at = xml.find("<c r=\"" + ref + "\"");
        const std::size_t s = xml.find(" s=\"", at);
        return at == std::string::npos || s == std::string::npos
            ? std::string()
            : xml.substr(s + 4, xml.find('"', s + 4) - s - 4);
    };
    EXPECT_EQ(styleOf(CellRef(1, 3)), styleOf(CellRef(2, 1)));
    EXPECT_NE(styleOf(CellRef(1, 3)), styleOf(CellRef(1, 1)));
}

// A workbook that cannot be written: the message names the file, nothing
// is left beside it, an older file stays as it was.
TEST_F(WorkbookTest, FailedWriteLeavesNothingBehind)
{
    Fill();
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::AllClasses, 0, 0, {}, error));
    const std::string path = Out("课程表.xlsx");

    // A folder that does not exist.
    const std::string missing = (out.Path() / "没有" / "a.xlsx").string();
    EXPECT_FALSE(CWorkbookWriter::Write(book, missing, error));
    EXPECT_EQ(error.rfind("创建文件(" + missing + ")失败", 0), 0u) << error;

    // A folder in its place.
    std::filesystem::create_directory(out.Path() / "dir.xlsx");
    EXPECT_FALSE(CWorkbookWriter::Write(book, Out("dir.xlsx"), error));
    EXPECT_NE(error.find(Out("dir.xlsx")), std::string::npos) << error;
    std::filesystem::remove(out.Path() / "dir.xlsx");

    // The disk full half-way: a real one when a tmpfs can be mounted, a
    // file size limit otherwise.
    std::optional<CFullFileSystem> disk;
    disk.emplace(out.Path().string(), 1024);
    if (!disk->Mounted())
        disk.reset();
    out.WriteBytes("课程表.xlsx", "the old file");
    const std::set<std::string> before = Files();
    {
        std::optional<CFileSizeLimit> limit;
        if (disk)
            disk->FillLeaving(4096);
        else
            limit.emplace(2048);
        error.clear();
        EXPECT_FALSE(CWorkbookWriter::Write(book, path, error));
    }
    if (disk)
        disk->Unfill();
    EXPECT_EQ(error.rfind("写入文件(" + path + ")失败", 0), 0u) << error;
    EXPECT_EQ(out.ReadBytes("课程表.xlsx"), "the old file");
    EXPECT_EQ(Files(), before) << "a half-written file was left behind";

    // Room again: the same export works.
    ASSERT_TRUE(CWorkbookWriter::Write(book, path, error)) << error;
    CXlsxReader workbook;
    EXPECT_TRUE(workbook.Open(path)) << workbook.Error();
    EXPECT_EQ(workbook.SheetNames().size(), 4u);
}

} // namespace
