/*
 * Draws one week of a class or a teacher as a timetable page, using CCourse for the frame and cell
 * geometry. Draw first picks the days to show, then goes column by column: an extra frame where
 * the day lies beyond the regular grid, the date, and then either the no-school text or the
 * lessons. CellLines decides the words of a cell; the change mark and the stale note are added in
 * its corners. Columns count from 1 while the days of SDatedWeek count from 0, and ShownDays links
 * the two.
 */
#include "timetable/DatedWeekPage.h"

#include "foundation/Vocabulary.h"
#include "timetable/Course.h"
#include "timetable/CoverPageText.h"
#include "timetable/DatedTimetable.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageRect.h"

namespace {

namespace words = wug::coverwords;

const SFont kWeekCellFont {"楷体_GB2312", 60, 400, false};
const SFont kWeekMarkFont {"宋体", 40, 800, false};
const SFont kWeekSmallFont {"宋体", 36, 400, false};
// Below the day's name in the head row (its 70 high letters end 120 down).
const SFont kWeekDateFont {"宋体", 30, 400, false};
// Equals the height of kWeekCellFont and is passed to CCourse to place the lines, so the two must
// change together.
constexpr int kWeekCellCharHeight = 60;
constexpr SRgb kWeekBlack {0, 0, 0};
constexpr SRgb kWeekMarkColour {192, 0, 0};
constexpr SRgb kWeekGrey {128, 128, 128};
constexpr int kWeekMarkInset = 12;
constexpr int kWeekThickPen = 10;

} // namespace

// Gives the right edge of the mark, not its left: the caller subtracts the width of the text, so
// marks of different lengths end at the same place.
void CDatedWeekPage::MarkPlace(int day, int period, int pageWidth, int pageHeight, int page,
                               int& right, int& top)
{
    const SRect cell = CCourse::CellRect(day, period, pageWidth, pageHeight, page);
    right = cell.right - kWeekMarkInset;
    top = cell.top + kWeekMarkInset;
}

// The first kDayCount days are always listed, later ones only when school runs. With kDayCount at
// 5, a free Saturday and a working Sunday give 0, 1, 2, 3, 4, 6, so Sunday moves up into column 6.
std::vector<int> CDatedWeekPage::ShownDays(const SDatedWeek& week)
{
    std::vector<int> shown;
    for (int d = 0; d < static_cast<int>(week.days.size()); ++d)
        if (d < wug::kDayCount || week.days[static_cast<std::size_t>(d)].IsSchoolDay())
            shown.push_back(d);
    return shown;
}

std::string CDatedWeekPage::Caption(const std::string& who, const SDatedWeek& week)
{
    // The range ends at the last day shown, so a make-up day at the weekend extends it. back()
    // relies on the list not being empty, which holds while kDayCount is positive.
    const int last = ShownDays(week).back();
    return who + " " + words::ShortDateText(week.days[0].date) + "—"
        + words::ShortDateText(week.days[static_cast<std::size_t>(last)].date);
}

// Returns false when the cell is to be left blank. Both lines are cleared first, so nothing from
// an earlier call remains.
bool CDatedWeekPage::CellLines(const SDatedWeekDay::SCell& cell, EWho who,
                               const words::NameOf& nameOf, std::string& line1,
                               std::string& line2)
{
    line1.clear();
    line2.clear();
    // A teacher's free period stays empty; a class's reads 自习.
    if (who == EWho::Teacher && !cell.HasLesson() && cell.mark == ECoverMark::None)
        return false;
    if (who == EWho::Class) {
        // The mark outranks the subject, so a lesson turned into 自习 is not shown under its old
        // subject.
        line1 = cell.mark == ECoverMark::SelfStudy || cell.subject.empty() ? std::string("自习")
                                                                           : cell.subject;
        if (!cell.teacherId.empty())
            line2 = nameOf(cell.teacherId);
    } else {
        line1 = words::ClassText(cell.grade, cell.classNo);
        line2 = cell.subject;
    }
    return true;
}

std::string CDatedWeekPage::MakeUpHead(const SDatedWeekDay& day)
{
    return words::WeekdayText(day.date) + "(" + kMakeUp + ")";
}

// Names the timetable by timetableDay, not by the date: a Sunday that runs day 3 names day 3 here,
// while MakeUpHead names Sunday.
std::string CDatedWeekPage::MakeUpRuns(const SDatedWeekDay& day)
{
    return "按" + wug::DayName(day.timetableDay) + "课表";
}

void CDatedWeekPage::DrawMakeUpColumn(IDrawSurface& surface, int column, const SDatedWeekDay& day,
                                      int pageWidth, int pageHeight, int page)
{
    // The frame of one more column right of the grid: its rows, open across
    // the midday band, closed by thick lines above, below and on the right.
    const SRect head = CCourse::CellRect(column, 0, pageWidth, pageHeight, page);
    // The head and the last period give the top and bottom of the whole column, so the outer lines
    // span every row between them.
    const SRect last = CCourse::CellRect(column, wug::kPeriodCount, pageWidth, pageHeight, page);
    surface.SelectPen(kWeekThickPen, kWeekBlack);
    surface.Line(head.left, head.top, head.right, head.top);
    surface.Line(head.left, last.bottom, head.right, last.bottom);
    surface.Line(head.right, head.top, head.right, last.bottom);
    surface.SelectDefaultPen();
    // Each period draws only its top line, which also closes the period above. The last morning
    // period needs its own bottom line, since the next top lies across the midday band.
    for (int period = 1; period <= wug::kPeriodCount; ++period) {
        const SRect cell = CCourse::CellRect(column, period, pageWidth, pageHeight, page);
        surface.Line(cell.left, cell.top, cell.right, cell.top);
        if (period == wug::kMorningPeriods)
            surface.Line(cell.left, cell.bottom, cell.right, cell.bottom);
    }
    // Its head: the weekday it is, and the one whose timetable it runs
    // (the date follows below, as under every head).
    surface.SelectFont(kWeekSmallFont);
    // Set here because the column before may have left the text grey or red.
    surface.SetTextColour(kWeekBlack);
    // At 36 high, the two lines take up 12 to 48 and 60 to 96, clear of the date that Draw writes
    // at 116.
    surface.Text(head.left + 40, head.top + 12, MakeUpHead(day));
    surface.Text(head.left + 40, head.top + 60, MakeUpRuns(day));
}

void CDatedWeekPage::Draw(IDrawSurface& surface, const SDatedWeek& week, EWho who,
                          const std::string& caption, const words::NameOf& nameOf, int pageWidth,
                          int pageHeight, int page)
{
    surface.Save();
    surface.SetTextColour(kWeekBlack);
    CCourse::DrawPageFrame(surface, caption, pageWidth, pageHeight, page);
    const std::vector<int> shown = ShownDays(week);
    // d is the column on the page and index the day in the week; they part when a weekend day is
    // skipped, so cells are read by index and placed by d.
    for (int d = 1; d <= static_cast<int>(shown.size()); ++d) {
        const int index = shown[static_cast<std::size_t>(d - 1)];
        const SDatedWeekDay& day = week.days[static_cast<std::size_t>(index)];
        if (d > wug::kDayCount)
            DrawMakeUpColumn(surface, d, day, pageWidth, pageHeight, page);
        // The date under the day's head.
        const SRect head = CCourse::CellRect(d, 0, pageWidth, pageHeight, page);
        surface.SelectFont(kWeekDateFont);
        surface.SetTextColour(kWeekBlack);
        surface.Text(head.left + 90, head.top + 116, words::ShortDateText(day.date));
        // Must come before the lesson loop: the cells of such a day are empty, and on a class's
        // page CellLines would turn each into 自习.
        if (!day.IsSchoolDay()) {
            surface.SelectFont(kWeekCellFont);
            surface.SetTextColour(kWeekGrey);
            for (int period = 1; period <= wug::kPeriodCount; ++period)
                CCourse::DrawCellText(surface, d, period, kNoSchool, pageWidth, pageHeight, page,
                                      kWeekCellCharHeight);
            continue;
        }
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            const SDatedWeekDay::SCell& cell = day.cells[static_cast<std::size_t>(period)];
            const bool changed = cell.mark != ECoverMark::None;
            std::string line1;
            std::string line2;
            if (!CellLines(cell, who, nameOf, line1, line2))
                continue;
            // Font and colour are set again for each cell, because the mark and the stale note of
            // the one before change both.
            surface.SelectFont(kWeekCellFont);
            surface.SetTextColour(kWeekBlack);
            CCourse::DrawCellLine(surface, d, period, line1, pageWidth, pageHeight, page,
                                  kWeekCellCharHeight, 1);
            if (!line2.empty())
                CCourse::DrawCellLine(surface, d, period, line2, pageWidth, pageHeight, page,
                                      kWeekCellCharHeight, 2);
            if (changed) {
                int right = 0;
                int top = 0;
                MarkPlace(d, period, pageWidth, pageHeight, page, right, top);
                const std::string mark = CCoverDay::MarkWords(cell.mark);
                surface.SelectFont(kWeekMarkFont);
                surface.SetTextColour(kWeekMarkColour);
                // 自习 is 4 bytes, 80 wide at height 40, so with the inset of 12 it starts 92 left
                // of the cell's right edge; 代 starts 52 left of it.
                surface.Text(right - wug::coverpage::TextWidth(mark, kWeekMarkFont), top, mark);
            }
            // Tested apart from the mark, and set in the bottom left corner while the mark has the
            // top right, so a cell can carry both. The text starts 42 above the bottom edge: its
            // height of 36 and 6 of space.
            if (cell.stale) {
                const SRect box = CCourse::CellRect(d, period, pageWidth, pageHeight, page);
                surface.SelectFont(kWeekSmallFont);
                surface.SetTextColour(kWeekGrey);
                surface.Text(box.left + kWeekMarkInset, box.bottom - kWeekSmallFont.height - 6,
                             CCoverDay::kStale);
            }
        }
    }
    surface.Restore();
}
