/*
 * Lays out a notice for each teacher who takes over a changed lesson, with all pages in one tall
 * coordinate space where each starts a page height below the one before. Draw takes the teachers
 * from CDatedChanges in order of their first changed lesson and hands each to DrawOne, which
 * fetches that teacher's lessons, turns them into table rows and sets the signature under the
 * finished table. Names come through the caller's nameOf.
 */
#include "timetable/CoverNoticePage.h"

#include "timetable/CoverPageText.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageTable.h"

#include <vector>

namespace {

namespace coverpage = wug::coverpage;
namespace words = wug::coverwords;

constexpr SRgb kNoticeBlack {0, 0, 0};
// These tops count from the top of the notice's own page, so DrawOne adds the page's offset to
// each.
constexpr int kNoticeTitleTop = 200;
constexpr int kNoticeSchoolTop = 400;
constexpr int kNoticeGreetingTop = 520;
constexpr int kNoticeTableTop = 650;
constexpr int kNoticeSignatureBelow = 200;
constexpr int kNoticeSignatureLine = 700;

const CPageTable& NoticeTable()
{
    // Built on the first call and shared by every notice. The six widths pair with the six
    // headings by position and add up to 2650; DrawOne must fill its rows in the same order.
    static const CPageTable table({"节次", "班级", "科目", "原任课教师", "类别", "说明"},
                                  {250, 400, 300, 450, 250, 1000});
    return table;
}

} // namespace

int CCoverNoticePage::Draw(IDrawSurface& surface, const std::string& school,
                           const CDatedChanges& changes, const words::NameOf& nameOf,
                           int pageWidth, int pageHeight)
{
    int page = 0;
    // The page number advances only when DrawOne has drawn, so a skipped teacher leaves no blank
    // page and the result equals the pages used.
    for (const std::string& teacherId : changes.Teachers())
        if (DrawOne(surface, school, changes, teacherId, nameOf, pageWidth, pageHeight, page + 1))
            ++page;
    return page;
}

bool CCoverNoticePage::DrawOne(IDrawSurface& surface, const std::string& school,
                               const CDatedChanges& changes, const std::string& teacherId,
                               const words::NameOf& nameOf, int pageWidth, int pageHeight,
                               int page)
{
    const std::vector<SDatedChange> lessons = changes.TaughtBy(teacherId);
    // Returns before Save, so the surface's state stays balanced. Pages count from 1; a lower
    // number would give a negative offset.
    if (lessons.empty() || page < 1)
        return false;
    const int top = (page - 1) * pageHeight;
    const CPageTable& table = NoticeTable();
    const int left = (pageWidth - table.Width()) / 2;

    surface.Save();
    surface.SetTextColour(kNoticeBlack);
    coverpage::CentredText(surface, kTitle, coverpage::kTitleFont, pageWidth, top + kNoticeTitleTop);
    surface.SelectFont(coverpage::kLineFont);
    surface.Text(left, top + kNoticeSchoolTop, "学校: " + school);
    surface.Text(left + table.Width() / 2, top + kNoticeSchoolTop,
                 "日期: " + words::DateText(changes.Date()));
    surface.Text(left, top + kNoticeGreetingTop, nameOf(teacherId) + " 老师: 请按下表上课。");

    std::vector<std::vector<std::string>> rows;
    for (const SDatedChange& lesson : lessons)
        rows.push_back({words::PeriodText(lesson.period),
                        words::ClassText(lesson.grade, lesson.classNo), lesson.subject,
                        nameOf(lesson.ownerId), CCoverRecords::KindText(lesson.kind),
                        lesson.record ? words::ChangeNote(*lesson.record, nameOf) : std::string()});
    // The table's height depends on its rows, so the signature is placed from the bottom it
    // reports.
    const int bottom = table.Draw(surface, left, top + kNoticeTableTop, rows);

    // The signature: a line to sign on, right of the word.
    const int signTop = bottom + kNoticeSignatureBelow;
    // Worked back from the table's right edge: the 700 line, a gap of 40 and the word. 签名 is 4 GBK
    // bytes, 120 wide at height 60, so the word starts 860 left of that edge. The colon is not
    // measured and falls in the gap.
    const int signLeft = left + table.Width() - kNoticeSignatureLine - coverpage::TextWidth(kSignature, coverpage::kLineFont) - 40;
    surface.SelectFont(coverpage::kLineFont);
    surface.Text(signLeft, signTop, std::string(kSignature) + ":");
    surface.SelectDefaultPen();
    const int lineLeft = signLeft + coverpage::TextWidth(kSignature, coverpage::kLineFont) + 40;
    surface.Line(lineLeft, signTop + coverpage::kLineFont.height, lineLeft + kNoticeSignatureLine,
                 signTop + coverpage::kLineFont.height);
    surface.Restore();
    return true;
}
