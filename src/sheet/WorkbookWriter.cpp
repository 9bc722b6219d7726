#include "WorkbookWriter.h"

#include "TimetableBook.h"
#include "XlsxFile.h"

#include "foundation/TextFileWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace {

// Rows of a timetable sheet: the title, the caption, the day heads, periods
// 1 to 4, the midday gap, periods 5 to 7.
constexpr lxw_row_t kTitleRow = 0;
constexpr lxw_row_t kCaptionRow = 1;
constexpr lxw_row_t kHeadRow = 2;
// Row 7, counted from 0: the head is row 2 and periods 1 to 4 take rows 3 to 6.
constexpr lxw_row_t kGapRow = kHeadRow + 5;
constexpr lxw_col_t kLastColumn = 5;

constexpr uint8_t kPaperA4 = 9;
constexpr double kA4Long = 11.69;  // inches
constexpr double kA4Short = 8.27;
constexpr double kSideMargin = 0.4;
constexpr double kTopMargin = 0.5;
// The overview: the day and period heads, then the classes, ten of them on
// a printed page.
constexpr std::size_t kOverviewClassesPerPage = 10;
constexpr lxw_col_t kOverviewHeadColumns = 2;
constexpr double kOverviewHeadWidth = 8;   // characters
constexpr double kOverviewClassWidth = 14;
// Row heights, in points.
constexpr double kTitleHeight = 36;
constexpr double kCaptionHeight = 24;
constexpr double kNoteHeight = 24;
constexpr double kOverviewHeadHeight = 24;
constexpr double kOverviewRowHeight = 32;
const char* const kFont = "宋体";
const char* const kTitleFont = "楷体";

const char* const kDays[] = {"星期一", "星期二", "星期三", "星期四", "星期五"};
const char* const kPeriods[] = {"第一节", "第二节", "第三节", "第四节",
                                "第五节", "第六节", "第七节"};

// The printed width of a column `characters` wide: as a spreadsheet lays it
// out in its default font (7 pixels a character and 5 of padding, at 96
// pixels an inch).
double ColumnInches(double characters)
{
    return (7 * characters + 5) / 96;
}

// Steps over the midday gap: period 3 gives 2 + 1 + 3 = row 6, period 4 gives 7 + 4 - 3 = row 8,
// and period 6 gives row 10. Only timetable sheets use it; the overview has no gap row.
lxw_row_t PeriodRow(int period) // period 0..6
{
    return static_cast<lxw_row_t>(period < 4 ? kHeadRow + 1 + period : kGapRow + period - 3);
}

// The note above the title of the first sheet, in red: the rows of that
// sheet stand one lower.
lxw_row_t WriteNote(lxw_worksheet* sheet, lxw_format* format, const std::string& note,
                    lxw_col_t lastColumn)
{
    if (note.empty())
        return 0;
    worksheet_set_row(sheet, 0, kNoteHeight, nullptr);
    worksheet_merge_range(sheet, 0, 0, 0, lastColumn, note.c_str(), format);
    return 1;
}

std::string CellText(const SSheetCell& cell)
{
    std::string text = cell.line1;
    if (!cell.line2.empty())
        text += "\n" + cell.line2;
    if (!cell.mark.empty())
        text += "\n【" + cell.mark + "】";
    return text;
}

struct SFormats {
    lxw_format* title;
    lxw_format* caption;
    lxw_format* head;
    lxw_format* cell;
    lxw_format* marked; // a cell with a mark: red
    lxw_format* gap;
    lxw_format* note;
};

lxw_format* NewFormat(lxw_workbook* workbook, const char* font, double size, bool bold)
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_font_name(format, font);
    format_set_font_size(format, size);
    if (bold)
        format_set_bold(format);
    format_set_align(format, LXW_ALIGN_CENTER);
    // The library keeps horizontal and vertical alignment apart, so this second call adds to the
    // first instead of replacing it.
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    return format;
}

SFormats MakeFormats(lxw_workbook* workbook)
{
    SFormats f {};
    f.title = NewFormat(workbook, kTitleFont, 22, true);
    f.caption = NewFormat(workbook, kFont, 14, false);
    f.head = NewFormat(workbook, kFont, 12, true);
    format_set_border(f.head, LXW_BORDER_THIN);
    format_set_text_wrap(f.head);
    f.cell = NewFormat(workbook, kFont, 13, false);
    format_set_border(f.cell, LXW_BORDER_THIN);
    format_set_text_wrap(f.cell);
    f.marked = NewFormat(workbook, kFont, 13, false);
    format_set_border(f.marked, LXW_BORDER_THIN);
    format_set_text_wrap(f.marked);
    format_set_font_color(f.marked, LXW_COLOR_RED);
    f.gap = NewFormat(workbook, kFont, 10, false);
    format_set_border(f.gap, LXW_BORDER_THIN);
    f.note = NewFormat(workbook, kFont, 12, true);
    format_set_font_color(f.note, LXW_COLOR_RED);
    return f;
}

// A4 landscape, centred, the heads frozen on screen. A timetable fits one
// page.
void SetPrinting(lxw_worksheet* sheet, lxw_row_t headRow, lxw_col_t headColumns)
{
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, kPaperA4);
    worksheet_set_margins(sheet, kSideMargin, kSideMargin, kTopMargin, kTopMargin);
    worksheet_center_horizontally(sheet);
    worksheet_freeze_panes(sheet, headRow + 1, headColumns);
}

// The overview is printed ten classes a page across, the heads of the rows
// and of the columns on every page, whole days a page down: page breaks
// after every tenth class and between days, at one scale that fits ten
// classes across an A4 sheet (a fit to the width would let the spreadsheet
// break where the width runs out).
void SetOverviewPrinting(lxw_worksheet* sheet, lxw_row_t headRow, std::size_t classes)
{
    SetPrinting(sheet, headRow, kOverviewHeadColumns);
    worksheet_repeat_rows(sheet, headRow, headRow);
    worksheet_repeat_columns(sheet, 0, kOverviewHeadColumns - 1);

    const double pageWidth = kA4Long - 2 * kSideMargin; // inches
    const double pageHeight = kA4Short - 2 * kTopMargin;
    const double columnsWidth = kOverviewHeadColumns * ColumnInches(kOverviewHeadWidth)
        + static_cast<double>(kOverviewClassesPerPage) * ColumnInches(kOverviewClassWidth);
    const int scale = std::clamp(static_cast<int>(100 * pageWidth / columnsWidth), 10, 100);
    worksheet_set_print_scale(sheet, static_cast<uint16_t>(scale));

    std::vector<lxw_col_t> columnBreaks;
    for (std::size_t c = kOverviewClassesPerPage; c < classes; c += kOverviewClassesPerPage)
        columnBreaks.push_back(static_cast<lxw_col_t>(kOverviewHeadColumns + c));
    columnBreaks.push_back(0);
    if (columnBreaks.size() > 1)
        worksheet_set_v_pagebreaks(sheet, columnBreaks.data());

    // As many days a page as fit under the heads printed above them.
    const double usable = pageHeight * 72 * 100 / scale - kTitleHeight - kCaptionHeight
        - kNoteHeight - kOverviewHeadHeight;
    const int daysPerPage = std::max(1, static_cast<int>(usable / (7 * kOverviewRowHeight)));
    std::vector<lxw_row_t> rowBreaks;
    for (int day = daysPerPage; day < 5; day += daysPerPage)
        rowBreaks.push_back(static_cast<lxw_row_t>(headRow + 1 + day * 7));
    rowBreaks.push_back(0);
    if (rowBreaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, rowBreaks.data());
}

void WriteTimetableSheet(lxw_workbook* workbook, const SFormats& f, const STimetableSheet& page,
                         const std::string& note)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, page.name.c_str());
    // A dated week's make-up days stand right of Friday.
    const auto last = static_cast<lxw_col_t>(kLastColumn + page.extraDays.size());
    const lxw_row_t top = WriteNote(sheet, f.note, note, last);
    worksheet_set_column(sheet, 0, 0, 10, nullptr);
    worksheet_set_column(sheet, 1, last, 18, nullptr);
    worksheet_set_row(sheet, top + kTitleRow, 36, nullptr);
    worksheet_set_row(sheet, top + kCaptionRow, 24, nullptr);
    worksheet_set_row(sheet, top + kHeadRow, 28, nullptr);
    worksheet_merge_range(sheet, top + kTitleRow, 0, top + kTitleRow, last,
                          CTimetableBook::kTitle, f.title);
    worksheet_merge_range(sheet, top + kCaptionRow, 0, top + kCaptionRow, last,
                          ("( " + page.caption + " )").c_str(), f.caption);
    worksheet_write_string(sheet, top + kHeadRow, 0, "节数＼星期", f.head);
    for (int day = 0; day < 5; ++day)
        worksheet_write_string(sheet, top + kHeadRow, static_cast<lxw_col_t>(day + 1), kDays[day],
                               f.head);
    for (std::size_t extra = 0; extra < page.extraDays.size(); ++extra)
        worksheet_write_string(sheet, top + kHeadRow, static_cast<lxw_col_t>(kLastColumn + 1 + extra),
                               page.extraDays[extra].head.c_str(), f.head);
    for (int period = 0; period < 7; ++period) {
        const lxw_row_t row = top + PeriodRow(period);
        worksheet_set_row(sheet, row, 50, nullptr);
        worksheet_write_string(sheet, row, 0, kPeriods[period], f.head);
        for (int day = 0; day < 5; ++day) {
            const SSheetCell& cell =
                page.week[static_cast<std::size_t>(day)][static_cast<std::size_t>(period)];
            worksheet_write_string(sheet, row, static_cast<lxw_col_t>(day + 1),
                                   CellText(cell).c_str(), cell.mark.empty() ? f.cell : f.marked);
        }
        for (std::size_t extra = 0; extra < page.extraDays.size(); ++extra) {
            const SSheetCell& cell = page.extraDays[extra].cells[static_cast<std::size_t>(period)];
            worksheet_write_string(sheet, row, static_cast<lxw_col_t>(kLastColumn + 1 + extra),
                                   CellText(cell).c_str(), cell.mark.empty() ? f.cell : f.marked);
        }
    }
    worksheet_set_row(sheet, top + kGapRow, 12, nullptr);
    worksheet_merge_range(sheet, top + kGapRow, 0, top + kGapRow, last, "", f.gap);
    worksheet_fit_to_pages(sheet, 1, 1);
    worksheet_center_vertically(sheet);
    SetPrinting(sheet, top + kHeadRow, 1);
}

// Days down (each day's seven periods), classes across.
void WriteOverviewSheet(lxw_workbook* workbook, const SFormats& f, const SOverviewSheet& overview,
                        const std::string& note)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, overview.name.c_str());
    const auto last = static_cast<lxw_col_t>(overview.classes.size() + 1);
    // The title, the caption and the note stand over the first page only.
    const auto firstPageLast = static_cast<lxw_col_t>(
        kOverviewHeadColumns - 1 + std::clamp<std::size_t>(overview.classes.size(), 1, kOverviewClassesPerPage));
    const lxw_row_t top = WriteNote(sheet, f.note, note, firstPageLast);
    worksheet_set_column(sheet, 0, kOverviewHeadColumns - 1, kOverviewHeadWidth, nullptr);
    worksheet_set_column(sheet, kOverviewHeadColumns, last, kOverviewClassWidth, nullptr);
    worksheet_set_row(sheet, top + kTitleRow, kTitleHeight, nullptr);
    worksheet_set_row(sheet, top + kCaptionRow, kCaptionHeight, nullptr);
    worksheet_set_row(sheet, top + kHeadRow, kOverviewHeadHeight, nullptr);
    worksheet_merge_range(sheet, top + kTitleRow, 0, top + kTitleRow, firstPageLast,
                          CTimetableBook::kTitle, f.title);
    worksheet_merge_range(sheet, top + kCaptionRow, 0, top + kCaptionRow, firstPageLast,
                          ("( " + overview.caption + " )").c_str(), f.caption);
    worksheet_write_string(sheet, top + kHeadRow, 0, "星期", f.head);
    worksheet_write_string(sheet, top + kHeadRow, 1, "节数", f.head);
    for (std::size_t c = 0; c < overview.classes.size(); ++c)
        worksheet_write_string(sheet, top + kHeadRow, static_cast<lxw_col_t>(c + 2),
                               overview.classes[c].c_str(), f.head);
    for (int day = 0; day < 5; ++day) {
        const auto first = static_cast<lxw_row_t>(top + kHeadRow + 1 + day * 7);
        worksheet_merge_range(sheet, first, 0, first + 6, 0, kDays[day], f.head);
        for (int period = 0; period < 7; ++period) {
            const lxw_row_t row = first + static_cast<lxw_row_t>(period);
            worksheet_set_row(sheet, row, kOverviewRowHeight, nullptr);
            worksheet_write_string(sheet, row, 1, kPeriods[period], f.head);
            for (std::size_t c = 0; c < overview.weeks.size(); ++c)
                worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c + 2),
                                       CellText(overview.weeks[c][static_cast<std::size_t>(day)]
                                                                 [static_cast<std::size_t>(period)])
                                           .c_str(),
                                       f.cell);
        }
    }
    SetOverviewPrinting(sheet, top + kHeadRow, overview.classes.size());
}

// Writes the whole workbook into the file at `file`.
bool WriteWorkbook(const CTimetableBook& book, const std::string& file, std::string& reason)
{
    lxw_workbook* workbook = CXlsxFile::Open(file, CTimetableBook::kTitle, reason);
    if (!workbook)
        return false;

    const SFormats formats = MakeFormats(workbook);
    // The note goes on the first sheet only.
    const std::string* note = &book.Note();
    const std::string none;
    if (book.Overview()) {
        WriteOverviewSheet(workbook, formats, *book.Overview(), *note);
        note = &none;
    }
    for (const STimetableSheet& sheet : book.Sheets()) {
        WriteTimetableSheet(workbook, formats, sheet, *note);
        note = &none;
    }
    return CXlsxFile::Close(workbook, reason);
}

} // namespace

bool CWorkbookWriter::Write(const CTimetableBook& book, const std::string& path,
                            std::string& error)
{
    return CTextFileWriter::WriteProduced(
        path, [&](const std::string& temp, std::string& reason) { return WriteWorkbook(book, temp, reason); },
        error);
}
