/*
 * Checks the drawn week page of a class or a teacher, on which changed lessons carry a red mark.
 * Each test fills an SDatedWeek by hand, draws it on a recording surface and reads back the texts
 * that start inside a given cell. The cells come from CCourse::CellRect, which must be given the
 * same width, height and last argument as Draw, or the lookups miss. Days count from 0 in the week
 * but from 1 in the grid, where row 0 is the head, so days[5] is column 6.
 */
#include "support/RecordingSurface.h"
#include "timetable/Course.h"
#include "timetable/DatedTimetable.h"
#include "timetable/DatedWeekPage.h"
#include "timetable/PageRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int W = 2970;
constexpr int H = 2100;
// The tests tell a mark from the lesson's own lines by this colour alone.
constexpr SRgb kMarkColour {192, 0, 0};

std::string NameOf(const std::string& id)
{
    return id == "017" ? "王芳" : id == "023" ? "李雷" : id;
}

// A week of 初二(4)班 from Monday 2027-03-08: Wednesday a holiday; Monday's
// period 3 covered by 023, period 5 exchanged, Tuesday's period 1 自习.
SDatedWeek ClassWeek()
{
    SDatedWeek week;
    for (int d = 0; d < 7; ++d) {
        SDatedWeekDay& day = week.days[static_cast<std::size_t>(d)];
        // The dates run from 8 to 14 March, so adding d never leaves the month.
        day.date = SSchoolDate {2027, 3, 8 + d};
        // Gives 1, 2, 0, 4, 5, 0, 0: the weekday number on a school day and 0 on Wednesday and the
        // weekend.
        day.timetableDay = d < 5 && d != 2 ? d + 1 : 0;
        // The cells of a day without school stay empty.
        if (!day.IsSchoolDay())
            continue;
        for (int p = 1; p <= 7; ++p) {
            auto& cell = day.cells[static_cast<std::size_t>(p)];
            cell.subject = "数学";
            cell.teacherId = "017";
            cell.grade = 2;
            cell.classNo = 4;
        }
    }
    week.days[0].cells[3].teacherId = "023";
    week.days[0].cells[3].mark = ECoverMark::Substitute;
    // The exchanged lesson differs from its neighbours by subject alone; its teacher is still 017.
    week.days[0].cells[5].subject = "英语";
    week.days[0].cells[5].mark = ECoverMark::Exchange;
    week.days[1].cells[1].teacherId.clear();
    // The subject remains 数学 in the data, yet the page is expected to print 自习 as the lesson's
    // line as well as its mark.
    week.days[1].cells[1].mark = ECoverMark::SelfStudy;
    return week;
}

// The texts written inside `cell`.
std::vector<CRecordingSurface::SText> TextsIn(const CRecordingSurface& surface, const SRect& cell)
{
    std::vector<CRecordingSurface::SText> found;
    // Goes by the point a text is placed at, not by its extent, so a text that runs over the
    // cell's edge is not noticed. The order of drawing is kept, and the tests compare in that
    // order.
    for (const auto& t : surface.texts)
        if (cell.Contains(t.x, t.y))
            found.push_back(t);
    return found;
}

TEST(DatedWeekPageTest, ChangedCellsCarryTheirMarkInRed)
{
    CRecordingSurface surface;
    const SDatedWeek week = ClassWeek();
    CDatedWeekPage::Draw(surface, week, CDatedWeekPage::EWho::Class,
                         CDatedWeekPage::Caption("初二(4)班", week), NameOf, W, H, 1);
    EXPECT_EQ(surface.SaveDepth(), 0);

    struct SCase {
        int day;
        int period;
        std::string mark;
        std::string line1;
        std::string line2;
    };
    // The last case is an unchanged lesson, which must have both its lines and no red text.
    const std::vector<SCase> cases {
        {1, 3, "代", "数学", "李雷"},
        {1, 5, "调", "英语", "王芳"},
        {2, 1, "自习", "自习", ""},
        {1, 1, "", "数学", "王芳"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "," + std::to_string(c.period));
        const SRect cell = CCourse::CellRect(c.day, c.period, W, H, 1);
        std::vector<std::string> marks;
        std::vector<std::string> lines;
        for (const auto& t : TextsIn(surface, cell)) {
            if (t.colour == kMarkColour) {
                marks.push_back(t.text);
                int right = 0;
                int top = 0;
                // MarkPlace gives the right limit and the top of the mark. The mark's x has to be
                // left of that limit but past the middle of the cell, clear of the left half.
                CDatedWeekPage::MarkPlace(c.day, c.period, W, H, 1, right, top);
                EXPECT_EQ(t.y, top);
                EXPECT_LT(t.x, right);
                EXPECT_GT(t.x, (cell.left + cell.right) / 2); // in the right half
            } else {
                lines.push_back(t.text);
            }
        }
        EXPECT_EQ(marks, c.mark.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.mark});
        std::vector<std::string> expected {c.line1};
        if (!c.line2.empty())
            expected.push_back(c.line2);
        EXPECT_EQ(lines, expected);
    }
    // Counted over the whole surface, so a mark that strayed into another cell would fail here.
    EXPECT_EQ(surface.TextsOf("代").size(), 1u);
    EXPECT_EQ(surface.TextsOf("调").size(), 1u);
}

TEST(DatedWeekPageTest, ADayWithoutSchoolReadsSoAndEachDayHasItsDate)
{
    CRecordingSurface surface;
    const SDatedWeek week = ClassWeek();
    CDatedWeekPage::Draw(surface, week, CDatedWeekPage::EWho::Class, "初二(4)班", NameOf, W, H, 1);
    for (int period = 1; period <= 7; ++period) {
        const auto texts = TextsIn(surface, CCourse::CellRect(3, period, W, H, 1));
        // Fatal, because front() on an empty list would be undefined.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.front().text, CDatedWeekPage::kNoSchool);
    }
    for (int day = 1; day <= 5; ++day) {
        // Column 1 is 3月8日 and column 5 is 3月12日. Wednesday is included: a holiday keeps its date
        // in the head.
        const std::string date = "3月" + std::to_string(7 + day) + "日";
        const auto texts = TextsIn(surface, CCourse::CellRect(day, 0, W, H, 1));
        bool dated = false;
        for (const auto& t : texts)
            dated = dated || t.text == date;
        EXPECT_TRUE(dated) << date;
    }
    EXPECT_EQ(CDatedWeekPage::Caption("初二(4)班", week), "初二(4)班 3月8日—3月12日");
}

// A Saturday that is a make-up day (调休) running Monday's timetable shows
// in a column of its own right of Friday, framed, with its head, its date and
// its lessons; a Sunday without school is not shown.
TEST(DatedWeekPageTest, AMakeUpWeekendDayShowsInAColumnOfItsOwn)
{
    SDatedWeek week = ClassWeek();
    SDatedWeekDay& saturday = week.days[5];
    // A timetable day other than 0 makes this Saturday a school day, and the 1 makes the head say
    // that it runs Monday's timetable.
    saturday.timetableDay = 1;
    for (int p = 1; p <= 7; ++p) {
        auto& cell = saturday.cells[static_cast<std::size_t>(p)];
        cell.subject = "物理";
        cell.teacherId = "017";
        cell.grade = 2;
        cell.classNo = 4;
    }
    saturday.cells[2].teacherId = "023";
    saturday.cells[2].mark = ECoverMark::Substitute;
    // These are indexes into week.days. Index 5 joins because Saturday has school; Wednesday,
    // index 2, is shown though it has none, as weekdays are not left out.
    EXPECT_EQ(CDatedWeekPage::ShownDays(week), (std::vector<int> {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CDatedWeekPage::ShownDays(ClassWeek()), (std::vector<int> {0, 1, 2, 3, 4}));
    // The caption ends with the last day shown, so the extra column moves it from 3月12日 to 3月13日.
    EXPECT_EQ(CDatedWeekPage::Caption("初二(4)班", week), "初二(4)班 3月8日—3月13日");

    CRecordingSurface surface;
    CDatedWeekPage::Draw(surface, week, CDatedWeekPage::EWho::Class,
                         CDatedWeekPage::Caption("初二(4)班", week), NameOf, W, H, 1);
    EXPECT_EQ(surface.SaveDepth(), 0);
    const SRect head = CCourse::CellRect(6, 0, W, H, 1);
    std::vector<std::string> heads;
    for (const auto& t : TextsIn(surface, head))
        heads.push_back(t.text);
    EXPECT_EQ(heads, (std::vector<std::string> {"星期六(调休)", "按星期一课表", "3月13日"}));
    for (int period = 1; period <= 7; ++period) {
        std::vector<std::string> texts;
        for (const auto& t : TextsIn(surface, CCourse::CellRect(6, period, W, H, 1)))
            texts.push_back(t.text);
        // The mark comes last in the cell because it is drawn after the lesson's two lines.
        const std::vector<std::string> expected = period == 2
            ? std::vector<std::string> {"物理", "李雷", "代"}
            : std::vector<std::string> {"物理", "王芳"};
        EXPECT_EQ(texts, expected) << period;
    }
    // Nothing is drawn in a seventh column for the Sunday.
    const SRect sunday {CCourse::CellRect(7, 0, W, H, 1).left + 1, head.top,
                        CCourse::CellRect(7, 0, W, H, 1).right, CCourse::CellRect(7, 7, W, H, 1).bottom};
    // The searched area runs from the head down to period 7 and starts one unit inside the column,
    // off the edge it shares with Saturday.
    EXPECT_TRUE(TextsIn(surface, sunday).empty());
    // The column is closed on the right by a thick line from head to foot.
    const SRect foot = CCourse::CellRect(6, 7, W, H, 1);
    // It has to be a single line drawn from top to bottom; the same edge pieced together from
    // shorter lines would not pass.
    bool closed = false;
    for (const auto& line : surface.lines)
        closed = closed
            || (line.x1 == head.right && line.x2 == head.right && line.y1 == head.top
                && line.y2 == foot.bottom && line.pen.width == 10);
    EXPECT_TRUE(closed);
}

TEST(DatedWeekPageTest, ATeachersFreePeriodsStayEmpty)
{
    SDatedWeek week;
    for (int d = 0; d < 7; ++d) {
        week.days[static_cast<std::size_t>(d)].date = SSchoolDate {2027, 3, 8 + d};
        // All five weekdays have school here, so no cell holds the words for a day without school
        // and the count below is of lesson texts alone.
        week.days[static_cast<std::size_t>(d)].timetableDay = d < 5 ? d + 1 : 0;
    }
    auto& covered = week.days[0].cells[2];
    covered.subject = "数学";
    covered.teacherId = "023";
    covered.grade = 2;
    covered.classNo = 4;
    covered.mark = ECoverMark::Substitute;
    CRecordingSurface surface;
    // In a teacher's week the first line names the class, where a class's week would name the
    // teacher under the subject.
    CDatedWeekPage::Draw(surface, week, CDatedWeekPage::EWho::Teacher, "李雷", NameOf, W, H, 1);
    int cellTexts = 0;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period)
            cellTexts += static_cast<int>(TextsIn(surface, CCourse::CellRect(day, period, W, H, 1)).size());
    // Counting over all 35 cells shows that the 34 free periods add nothing.
    EXPECT_EQ(cellTexts, 3); // the class, the subject and the mark of Monday's period 2
    const auto texts = TextsIn(surface, CCourse::CellRect(1, 2, W, H, 1));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "初二(4)班");
    EXPECT_EQ(texts[1].text, "数学");
    EXPECT_EQ(texts[2].text, "代");
}

} // namespace
