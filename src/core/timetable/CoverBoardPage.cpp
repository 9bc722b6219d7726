/*
 * Lays out and draws the board of one date: a table of changes followed by a table of absent
 * teachers, over as many pages as the rows need. Plan deals the rows out to pages from their
 * counts alone, and both PageCount and Draw use it, so they agree for the same counts and page
 * height. Draw puts the headings on all pages first and then fills in the planned parts. The pages
 * lie below one another on a single surface, each starting pageHeight after the one before.
 */
#include "timetable/CoverBoardPage.h"

#include "timetable/CoverPageText.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageTable.h"

#include <algorithm>

namespace {

namespace coverpage = wug::coverpage;
namespace words = wug::coverwords;

constexpr SRgb kBoardBlack {0, 0, 0};
// Measured from the top of each page; Draw adds the page's own offset.
constexpr int kBoardTitleTop = 150;
constexpr int kBoardDateTop = 320;
constexpr int kBoardTableTop = 450;
// Room kept at the foot of a page for the page's foot line.
constexpr int kBoardBottomMargin = 250;
// Between the changes and the absences' title and table.
constexpr int kBoardSectionGap = 80;
constexpr int kBoardSectionTitle = 100;

// Built at the first call and then kept. The rows made in Draw must follow this order of columns.
const CPageTable& ChangeTable()
{
    static const CPageTable table({"节次", "班级", "科目", "原任课教师", "上课教师", "类别", "说明"},
                                  {200, 380, 250, 400, 400, 220, 900});
    return table;
}

// The widths add up to 2750 as in the change table, which lets Draw use the same left edge for
// both.
const CPageTable& AbsenceTable()
{
    static const CPageTable table({"教师", "起止日期", "节次", "事由"}, {450, 900, 500, 900});
    return table;
}

// The data rows of a table that fits between `top` and the bottom margin.
int RowsBetween(int top, int pageHeight)
{
    // One row height goes to the table's head: room for 10 gives 9 data rows. The minimum of 1
    // keeps Plan moving on a very low page, where 0 rows a turn would loop for ever.
    return std::max(1, (pageHeight - kBoardBottomMargin - top) / CPageTable::kRowHeight - 1);
}

// How the rows are spread over the pages: the changes first, then the
// absences with their title, on the last page of changes when they fit
// below them, else on the next pages.
struct SPlan {
    // One table on one page. first and count pick a run of the changes or, if absences is set, of
    // the absences.
    struct SPart {
        int page;
        int first;
        int count;
        bool absences;
        int top; // the table's top within its page
    };
    std::vector<SPart> parts;
    int pages = 0;
};

SPlan Plan(int changeCount, int absenceCount, int pageHeight)
{
    SPlan plan;
    const int perPage = RowsBetween(kBoardTableTop, pageHeight);
    int page = 1;
    int bottom = kBoardTableTop;
    int done = 0;
    // Runs once even without changes, giving a part of 0 rows on page 1; Draw needs that part to
    // say that there are none.
    do {
        const int count = std::min(perPage, changeCount - done);
        plan.parts.push_back({page, done, count, false, kBoardTableTop});
        // The head counts as a row, so 3 changes take 4 row heights.
        bottom = kBoardTableTop + (count + 1) * CPageTable::kRowHeight;
        done += count;
        if (done < changeCount)
            ++page;
    } while (done < changeCount);
    done = 0;
    while (done < absenceCount) {
        int top = bottom + kBoardSectionGap + kBoardSectionTitle;
        // Not raised to 1 as in RowsBetween: a result below 1 means that the absences do not fit
        // under what is already on the page, and they start on the next one.
        int room = (pageHeight - kBoardBottomMargin - top) / CPageTable::kRowHeight - 1;
        if (room < 1) {
            ++page;
            top = kBoardTableTop;
            room = RowsBetween(top, pageHeight);
        }
        const int count = std::min(room, absenceCount - done);
        plan.parts.push_back({page, done, count, true, top});
        bottom = top + (count + 1) * CPageTable::kRowHeight;
        done += count;
        if (done < absenceCount) {
            ++page;
            // Cancels the gap and title added at the top of the loop: 450 - 80 - 100 = 270, and
            // 270 + 180 brings the next table back to 450.
            bottom = kBoardTableTop - kBoardSectionGap - kBoardSectionTitle;
        }
    }
    plan.pages = page;
    return plan;
}

std::string AbsencePeriods(const SAbsence& absence)
{
    return CAbsences::PeriodsText(absence.periods);
}

} // namespace

int CCoverBoardPage::PageCount(int changeCount, int absenceCount, int pageHeight)
{
    return Plan(changeCount, absenceCount, pageHeight).pages;
}

int CCoverBoardPage::Draw(IDrawSurface& surface, const std::string& school,
                          const CDatedChanges& changes, const std::vector<SAbsence>& absences,
                          const words::NameOf& nameOf, int pageWidth, int pageHeight)
{
    const std::vector<SDatedChange>& all = changes.All();
    const SPlan plan = Plan(static_cast<int>(all.size()), static_cast<int>(absences.size()),
                            pageHeight);
    // The same left edge serves the school's name, the tables and, with the table's width added,
    // the right end of the date.
    const int changeLeft = (pageWidth - ChangeTable().Width()) / 2;
    const int absenceLeft = changeLeft;
    surface.Save();
    surface.SetTextColour(kBoardBlack);
    for (int page = 1; page <= plan.pages; ++page) {
        const int top = (page - 1) * pageHeight;
        coverpage::CentredText(surface, page == 1 ? std::string(kTitle) : std::string(kTitle) + "(续)",
                    coverpage::kTitleFont, pageWidth, top + kBoardTitleTop);
        surface.SelectFont(coverpage::kLineFont);
        surface.Text(changeLeft, top + kBoardDateTop, school);
        const std::string date = words::DateText(changes.Date());
        surface.Text(changeLeft + ChangeTable().Width() - coverpage::TextWidth(date, coverpage::kLineFont),
                     top + kBoardDateTop, date);
    }
    for (const SPlan::SPart& part : plan.parts) {
        const int top = (part.page - 1) * pageHeight + part.top;
        std::vector<std::vector<std::string>> rows;
        if (!part.absences) {
            // Only the single empty part of Plan comes here; a sentence takes the place of a table
            // without rows.
            if (all.empty()) {
                surface.SelectFont(coverpage::kLineFont);
                surface.Text(changeLeft, top, "这天没有调课和代课。");
                continue;
            }
            for (int i = part.first; i < part.first + part.count; ++i) {
                const SDatedChange& change = all[static_cast<std::size_t>(i)];
                // A lesson left without a teacher shows "-", and the note stays empty when no
                // record is attached to the change.
                rows.push_back({words::PeriodText(change.period),
                                words::ClassText(change.grade, change.classNo), change.subject,
                                nameOf(change.ownerId),
                                change.teacherId.empty() ? std::string("-") : nameOf(change.teacherId),
                                CCoverRecords::KindText(change.kind),
                                change.record ? words::ChangeNote(*change.record, nameOf)
                                              : std::string()});
            }
            ChangeTable().Draw(surface, changeLeft, top, rows);
            continue;
        }
        surface.SelectFont(coverpage::kLineFont);
        // Stands in the space Plan kept above the table, and is repeated on each page the absences
        // run on to.
        surface.Text(absenceLeft, top - kBoardSectionTitle, kAbsentTitle);
        for (int i = part.first; i < part.first + part.count; ++i) {
            const SAbsence& absence = absences[static_cast<std::size_t>(i)];
            rows.push_back({nameOf(absence.teacherId),
                            absence.from.Text() + " 至 " + absence.to.Text(),
                            AbsencePeriods(absence), absence.reason});
        }
        AbsenceTable().Draw(surface, absenceLeft, top, rows);
    }
    surface.Restore();
    return plan.pages;
}
