/*
 * Turns the parts of SSchoolData that hold a value into one xlsx workbook through libxlsxwriter,
 * with a worksheet for each part. WriteBook opens the workbook, makes the two cell formats all the
 * sheets share and calls a sheet function per part. Each of these walks its records through a
 * CSheetOut, which keeps the current row: label rows first, then the header, then the data. A
 * filter comes after the data, because its range ends at the last row written. Write runs
 * WriteBook through CTextFileWriter::WriteProduced, which supplies the path to write to.
 */
#include "SchoolBookWriter.h"

#include "XlsxFile.h"

#include "SchoolSheets.h"

#include "foundation/TextFileWriter.h"
#include "foundation/Vocabulary.h"

#include <xlsxwriter.h>

#include <vector>

namespace {

using S = CSchoolSheets;

const char* const kBookFont = "宋体";

// Both formats belong to the workbook that made them, so they are not freed here and must not be
// used after it is closed.
struct SBookFormats {
    lxw_format* head;
    lxw_format* text;
};

// A sheet being written, row by row.
class CSheetOut {
public:
    // Adds the worksheet at once, so sheets stand in the workbook in the order these objects are
    // made. The formats and the layout are kept by reference and must outlive the object.
    CSheetOut(lxw_workbook* workbook, const SBookFormats& formats, const SSheetLayout& layout)
        : m_sheet(workbook_add_worksheet(workbook, layout.name.c_str()))
        , m_formats(formats)
        , m_layout(layout)
    {
    }

    // The row "约束级别" with the level.
    void LevelRow(int level)
    {
        Text(0, S::kLevelLabel, m_formats.head);
        Number(1, std::to_string(level));
        ++m_row;
    }

    // A row of a label and its text above the header.
    void LabelRow(const char* label, const std::string& text)
    {
        // The label has a format of its own, so its cell is always written; an empty text leaves
        // the second cell out. Digits in the text stay text here, unlike the level in LevelRow.
        Text(0, label, m_formats.head);
        Text(1, text);
        ++m_row;
    }

    // The header row, frozen on screen; the data rows follow it.
    void HeaderRow()
    {
        // Each header stands at its index in the layout, so the column constants given to Text and
        // Number must be positions in that same list.
        for (std::size_t c = 0; c < m_layout.columns.size(); ++c)
            Text(c, m_layout.columns[c].header, m_formats.head);
        // Kept for Filter, since the header's place varies: row 0 when nothing stands above it,
        // row 2 after a level row and a blank one.
        m_headerRow = m_row;
        // The split lies above the row given, so the header and all label rows over it stay in
        // view; column 0 means that no column is frozen.
        worksheet_freeze_panes(m_sheet, m_row + 1, 0);
        ++m_row;
    }

    void NextRow() { ++m_row; }

    void Text(std::size_t column, const std::string& text, lxw_format* format = nullptr)
    {
        // An empty value leaves no cell at all, unless the caller asked for a format.
        if (text.empty() && !format)
            return;
        worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(column), text.c_str(),
                               format ? format : m_formats.text);
    }

    // A number written as the text has it is stored as a number; any other
    // text (a leading zero, a letter) as text, so that it reads back as
    // written.
    void Number(std::size_t column, const std::string& text)
    {
        // Number cells get no format, because the text format would mark them as text. An empty
        // string is not a plain number and goes on to Text, which writes nothing.
        if (IsPlainNumber(text))
            worksheet_write_number(m_sheet, m_row, static_cast<lxw_col_t>(column),
                                   std::stod(text), nullptr);
        else
            Text(column, text);
    }

    void Width(std::size_t column, double width)
    {
        worksheet_set_column(m_sheet, static_cast<lxw_col_t>(column),
                             static_cast<lxw_col_t>(column), width, nullptr);
    }

    // A filter on the header row over the rows written.
    void Filter()
    {
        // m_row is one past the last data row. With the header at row 0 and three data rows it is
        // 4, and the filter covers rows 0 to 3; with no data rows it is 1, and no filter is set.
        if (m_row > m_headerRow + 1)
            worksheet_autofilter(m_sheet, m_headerRow, 0, m_row - 1,
                                 static_cast<lxw_col_t>(m_layout.columns.size() - 1));
    }

private:
    // Accepts only whole numbers that come back digit for digit after being stored as a double.
    // What passes can also be given to std::stod without its throwing.
    static bool IsPlainNumber(const std::string& text)
    {
        const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
        // Turns away an empty text, a lone minus sign and more than 15 digits; a double holds
        // every whole number of up to 15 digits exactly.
        if (text.size() <= start || text.size() - start > 15)
            return false;
        // "0" passes, while "05" and "-05" stay text, as their leading zero would be lost.
        if (text[start] == '0' && text.size() > start + 1)
            return false;
        // A single zero gets past the check above, but as a number "-0" would lose its sign.
        if (start == 1 && text == "-0")
            return false;
        for (std::size_t i = start; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        return true;
    }

    lxw_worksheet* m_sheet;
    const SBookFormats& m_formats;
    const SSheetLayout& m_layout;
    lxw_row_t m_row = 0;
    lxw_row_t m_headerRow = 0;
};

void WriteClasses(lxw_workbook* workbook, const SBookFormats& f, const SClassCounts& classes)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::ClassCounts));
    out.HeaderRow();
    for (int grade = 1; grade <= wug::kGradeCount; ++grade) {
        // Grades count from 1, the counts array from 0.
        const auto g = static_cast<std::size_t>(grade - 1);
        out.Text(S::kClassGrade, S::GradeName(grade));
        out.Number(S::kClassCount, std::to_string(classes.counts[g]));
        // Only grades 5 and 6 have a text for this column; in the other rows the cell is left out.
        if (grade == 5)
            out.Text(S::kClassLiberalArts, classes.liberalArts5);
        else if (grade == 6)
            out.Text(S::kClassLiberalArts, classes.liberalArts6);
        out.NextRow();
    }
    out.Width(S::kClassLiberalArts, 12);
}

void WriteLessons(lxw_workbook* workbook, const SBookFormats& f,
                  const std::vector<std::vector<std::string>>& lessons)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::LessonCounts));
    out.HeaderRow();
    const auto subjects = wug::SplitList(wug::SubjectList);
    // Row s of the lessons belongs to subject s, so the loop ends with the shorter of the two
    // lists.
    for (std::size_t s = 0; s < subjects.size() && s < lessons.size(); ++s) {
        // Skipping before NextRow leaves no gap in the sheet, while s still moves on and later
        // subjects keep their own counts.
        if (subjects[s].empty())
            continue; // the row of the empty subject carries nothing to edit
        out.Text(S::kLessonSubject, subjects[s]);
        for (std::size_t c = 0; c < lessons[s].size(); ++c)
            out.Number(S::kLessonFirstCount + c, lessons[s][c]);
        out.NextRow();
    }
    for (std::size_t c = 0; c < wug::LessonColumnLabels().size(); ++c)
        out.Width(S::kLessonFirstCount + c, 9);
}

void WriteTeachers(lxw_workbook* workbook, const SBookFormats& f,
                   const std::vector<STeacherRecord>& teachers)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::Teachers));
    out.HeaderRow();
    for (const STeacherRecord& t : teachers) {
        // Written as text even when it is all digits, so an id such as "0012" keeps its zeros.
        out.Text(S::kTeacherId, t.id);
        out.Text(S::kTeacherName, t.name);
        out.Number(S::kTeacherBirthYear, t.birthYear);
        out.Text(S::kTeacherSex, t.sex);
        out.NextRow();
    }
    out.Filter();
    out.Width(S::kTeacherId, 10);
    out.Width(S::kTeacherName, 12);
    out.Width(S::kTeacherBirthYear, 10);
}

void WriteAssignments(lxw_workbook* workbook, const SBookFormats& f,
                      const std::vector<SAssignmentRecord>& assignments)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::Assignments));
    out.HeaderRow();
    for (const SAssignmentRecord& a : assignments) {
        out.Text(S::kAssignmentTeacherId, a.teacherId);
        out.Text(S::kAssignmentTeacherName, a.teacherName);
        out.Text(S::kAssignmentGrade, a.grade);
        out.Text(S::kAssignmentClass, a.classText);
        out.Text(S::kAssignmentSubject, a.subject);
        out.Number(S::kAssignmentLessons, a.lessons);
        out.NextRow();
    }
    out.Filter();
    out.Width(S::kAssignmentTeacherId, 10);
    out.Width(S::kAssignmentTeacherName, 12);
}

void WriteGrid(lxw_workbook* workbook, const SBookFormats& f, ESchoolFile file,
               const SGridFileContent& grid)
{
    CSheetOut out(workbook, f, S::Layout(file));
    out.LevelRow(grid.level);
    out.NextRow(); // a blank row above the header
    out.HeaderRow();
    // The column of a row's first cell depends on the file; the remaining cells follow to its
    // right.
    const auto label = static_cast<std::size_t>(S::GridLabelColumn(file));
    // Sections are laid one under another with no row between them.
    for (const SGridSection& section : grid.sections)
        for (const auto& row : section.rows) {
            // The section's name is repeated on every one of its rows, so each row tells by itself
            // where it belongs. Files without a key column get no section names.
            if (S::GridHasKey(file))
                out.Text(0, section.name);
            // Takes cell 0 and at most kDayCount cells after it; any further cells of the row are
            // not written.
            for (std::size_t c = 0; c < row.size() && c <= static_cast<std::size_t>(wug::kDayCount);
                 ++c)
                out.Text(label + c, row[c]);
            out.NextRow();
        }
    out.Width(0, 12);
}

void WriteOtherLimits(lxw_workbook* workbook, const SBookFormats& f,
                      const COtherLimitFile::Values& values)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::OtherLimits));
    out.HeaderRow();
    for (int v = 0; v < COtherLimitFile::kValueCount; ++v) {
        out.Text(S::kOtherItem, S::OtherLimitLabel(static_cast<COtherLimitFile::EValue>(v)));
        out.Number(S::kOtherValue, std::to_string(values[static_cast<std::size_t>(v)]));
        out.NextRow();
    }
    out.Width(S::kOtherItem, 34);
}

void WriteDoubleLessons(lxw_workbook* workbook, const SBookFormats& f,
                        const CDoubleLessons::SContent& content)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::DoubleLessons));
    std::string breaks;
    // Joins the periods with commas: 2 and 4 give "2,4". With no breaks the text is empty, and
    // only the label is written.
    for (int period : content.breaks)
        breaks += (breaks.empty() ? "" : ",") + std::to_string(period);
    out.LevelRow(content.level);
    out.LabelRow(S::kBreakLabel, breaks);
    out.NextRow(); // a blank row above the header
    out.HeaderRow();
    for (const CDoubleLessons::SSubject& subject : content.subjects) {
        out.Text(S::kDoubleSubject, subject.name);
        for (std::size_t c = 0; c < subject.counts.size(); ++c)
            out.Number(S::kDoubleFirstCount + c, std::to_string(subject.counts[c]));
        out.NextRow();
    }
    out.Width(0, 16);
}

// The school's caps in rows of their own, then a row per teacher; an
// empty cap stays an empty cell.
void WriteTeacherDayCaps(lxw_workbook* workbook, const SBookFormats& f, const CTeacherDayCaps::SContent& content)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::TeacherDayCaps));
    // A blank cap becomes an empty text, so LabelRow still writes the label, but no value beside
    // it.
    const auto capText = [](int cap) { return cap == CTeacherDayCaps::kBlank ? std::string() : std::to_string(cap); };
    out.LevelRow(content.level);
    out.LabelRow(CTeacherDayCaps::kDayKey, capText(content.school.day));
    out.LabelRow(CTeacherDayCaps::kRowKey, capText(content.school.row));
    out.NextRow(); // a blank row above the header
    out.HeaderRow();
    for (const CTeacherDayCaps::STeacher& teacher : content.teachers) {
        out.Text(S::kDayCapTeacher, teacher.id);
        // Without this test the marker for a blank cap would be written to the sheet as if it were
        // a real number.
        if (teacher.caps.day != CTeacherDayCaps::kBlank)
            out.Number(S::kDayCapDay, std::to_string(teacher.caps.day));
        if (teacher.caps.row != CTeacherDayCaps::kBlank)
            out.Number(S::kDayCapRow, std::to_string(teacher.caps.row));
        out.NextRow();
    }
    out.Width(0, 16);
}

void WriteExclusiveTeachers(lxw_workbook* workbook, const SBookFormats& f,
                            const CExclusiveTeachers::SContent& content)
{
    CSheetOut out(workbook, f, S::Layout(ESchoolFile::ExclusiveTeachers));
    out.LevelRow(content.level);
    out.NextRow(); // a blank row above the header
    out.HeaderRow();
    for (const CExclusiveTeachers::SPair& pair : content.pairs) {
        out.Text(S::kExclusiveFirst, pair.first);
        out.Text(S::kExclusiveSecond, pair.second);
        out.NextRow();
    }
    out.Width(S::kExclusiveFirst, 14);
    out.Width(S::kExclusiveSecond, 16);
}

bool WriteBook(const SSchoolData& data, const std::string& file, std::string& reason)
{
    lxw_workbook* workbook = CXlsxFile::Open(file, "学校数据", reason);
    if (!workbook)
        return false;

    // The cells refer to these formats until the workbook is closed, so they are made before the
    // first sheet and shared by all.
    SBookFormats formats {workbook_add_format(workbook), workbook_add_format(workbook)};
    format_set_font_name(formats.head, kBookFont);
    format_set_bold(formats.head);
    format_set_bg_color(formats.head, 0xE8E8E8);
    format_set_border(formats.head, LXW_BORDER_THIN);
    format_set_align(formats.head, LXW_ALIGN_CENTER);
    format_set_font_name(formats.text, kBookFont);
    format_set_num_format(formats.text, "@"); // typed-in numbers stay text

    // A part without a value gets no sheet, whereas one that is present but has no records still
    // gets its sheet with the header.
    if (data.classes)
        WriteClasses(workbook, formats, *data.classes);
    if (data.lessons)
        WriteLessons(workbook, formats, *data.lessons);
    if (data.teachers)
        WriteTeachers(workbook, formats, *data.teachers);
    if (data.assignments)
        WriteAssignments(workbook, formats, *data.assignments);
    for (ESchoolFile file : {ESchoolFile::SelfStudy, ESchoolFile::SubjectPeriods,
                             ESchoolFile::Gender})
        if (data.Grid(file))
            WriteGrid(workbook, formats, file, *data.Grid(file));
    if (data.otherLimits)
        WriteOtherLimits(workbook, formats, *data.otherLimits);
    if (data.doubleLessons)
        WriteDoubleLessons(workbook, formats, *data.doubleLessons);
    if (data.teacherDayCaps)
        WriteTeacherDayCaps(workbook, formats, *data.teacherDayCaps);
    if (data.exclusiveTeachers)
        WriteExclusiveTeachers(workbook, formats, *data.exclusiveTeachers);

    // libxlsxwriter puts the file together on closing, so only this result tells whether the
    // workbook was written.
    return CXlsxFile::Close(workbook, reason);
}

} // namespace

bool CSchoolBookWriter::Write(const SSchoolData& data, const std::string& path, std::string& error)
{
    // The workbook is written to the path passed in as `temp`, not to `path` itself; a failure in
    // WriteBook is handed back through `reason`.
    return CTextFileWriter::WriteProduced(
        path, [&](const std::string& temp, std::string& reason) { return WriteBook(data, temp, reason); },
        error);
}
