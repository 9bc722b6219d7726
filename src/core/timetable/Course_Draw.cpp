// The printed pages: class, teacher and adjustment timetables laid out on a
// drawing surface, and the cell under a point of the adjustment page.
#include "timetable/Course.h"

#include "foundation/GbkCodec.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course_Element.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageRect.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The grid: six columns (period heads, then days 1 to 5) and nine rows
// (day heads, the morning's periods 1 to 4, the midday band, periods 5 to 7).
constexpr int kColumnWidth = 297;
constexpr int kRowHeight = 150;
constexpr int kGridColumns = wug::kDayCount + 1;
constexpr int kGridRows = wug::kPeriodCount + 2;
constexpr int kGridWidth = kGridColumns * kColumnWidth;
constexpr int kGridHeight = kGridRows * kRowHeight;
constexpr int kMiddayRow = wug::kMorningPeriods + 1;

constexpr int kThickPen = 10;
constexpr SRgb kBlack {0, 0, 0};
constexpr SRgb kCandidateColour {0, 0, 255};
constexpr SRgb kSelectionPen {0, 255, 0};
// Combined with the page by XOR: white paper turns a light yellow and black
// text stays nearly black, so the selected cell, its teacher and its lock
// stay readable.
constexpr SRgb kSelectionBrush {0, 0, 55};
constexpr SRgb kBlockedColour {128, 128, 128};
constexpr SRgb kLockColour {192, 0, 0};

constexpr int kClassCellWidth = 80;
constexpr int kTeacherCellWidth = 70;
constexpr int kAdjustCellHeight = 60;

const SFont kCaptionFont {"宋体", 50, 400, false};
const SFont kTitleFont {"楷体_GB2312", 90, 800, false};
const SFont kHeadFont {"宋体", 70, 800, false};
const SFont kClassCellFont {"楷体_GB2312", 80, 400, false};
const SFont kTeacherCellFont {"楷体_GB2312", 66, 400, false};
const SFont kAdjustFont {"楷体_GB2312", 60, 400, false};
const SFont kCandidateFont {"楷体_GB2312", 60, 400, true};

const char* const kTitle = "课程表";
const char* const kSelfStudy = "自习";
// A period in which the teacher may not teach and has no lesson.
const char* const kBlockedMark = "不排";

// Keeps the surface's font and pen for the life of the guard.
class CSurfaceState {
public:
    explicit CSurfaceState(IDrawSurface& surface)
        : m_surface(surface)
    {
        m_surface.Save();
    }
    ~CSurfaceState() { m_surface.Restore(); }
    CSurfaceState(const CSurfaceState&) = delete;
    CSurfaceState& operator=(const CSurfaceState&) = delete;

private:
    IDrawSurface& m_surface;
};

// Where the grid of a page starts; e is the room above the grid.
struct SGridOrigin {
    int x0;
    int y0;
    int e;
};

SGridOrigin GridOrigin(int pageWidth, int pageHeight, int page)
{
    const int e = (pageHeight - kGridHeight) * 3 / 5;
    return {(pageWidth - kGridWidth) / 2, (page - 1) * pageHeight + e, e};
}

// The grid row of a period: the midday band lies between periods 4 and 5.
int RowOf(int period)
{
    return period <= wug::kMorningPeriods ? period : period + 1;
}

int GbkLength(const std::string& text)
{
    return static_cast<int>(CGbkCodec::GbkForm(text).size());
}

// Left of a text of `length` GBK bytes centred in a column, never nearer
// than 15 to the column's left line.
int CellOffset(int length, int charWidth)
{
    const int offset = (kColumnWidth - length * charWidth * 3 / 5) / 2;
    return offset <= 15 ? 15 : offset;
}

// "( %-6s)", padding to six GBK bytes so that a Chinese name counts two.
std::string CaptionLine(const std::string& caption)
{
    const int padding = std::max(0, 6 - GbkLength(caption));
    return "( " + caption + std::string(static_cast<std::size_t>(padding), ' ') + ")";
}

std::string ClassCaption(const CCourse& course, const CCourse_Element& element)
{
    std::string grade;
    if (!course.ClassCounts().GetGradeName(element.m_nGradeNo, grade))
        grade = "未知";
    return grade + "(" + std::to_string(element.m_nClassNo) + ")";
}

std::string TeacherCaption(const CCourse& course, const std::string& teacherId)
{
    std::string caption;
    course.Teachers().GetCaption(teacherId, caption);
    return caption;
}

// The periods in which the teacher has a lesson in any class.
wug::WeekMask TaughtWeek(const CCourse& course, const std::string& teacherId)
{
    wug::WeekMask taught = 0;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period)
                if (element->Cell(day, period).TeacherId == teacherId)
                    taught |= wug::SlotBit(day, period);
    }
    return taught;
}

// Marks in grey the free periods of a teacher's page in which he may not
// teach; a teacher without blocked periods gets nothing, not even a change
// of colour.
void DrawBlockedMarks(const CCourse& course, IDrawSurface& surface, const std::string& teacherId,
                      int pageWidth, int pageHeight, int page)
{
    const wug::WeekMask blocked = course.Rules().BlockedWeek(teacherId, wug::kBindingLevel);
    if (blocked == 0)
        return;
    const wug::WeekMask marked = blocked & ~TaughtWeek(course, teacherId);
    if (marked == 0)
        return;
    CSurfaceState keep(surface);
    surface.SetTextColour(kBlockedColour);
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            if (marked & wug::SlotBit(day, period))
                CCourse::DrawCellText(surface, day, period, kBlockedMark, pageWidth, pageHeight,
                                      page, kTeacherCellWidth);
}

// A padlock in the top right corner of a lesson cell: a fixed lesson,
// which no exchange moves.
void DrawLockMark(IDrawSurface& surface, int day, int period, int pageWidth, int pageHeight,
                  int page)
{
    constexpr int kInset = 18;
    constexpr int kBodyWidth = 40;
    constexpr int kBodyHeight = 30;
    constexpr int kShackleHeight = 24;
    constexpr int kShackleIn = 8;
    constexpr int kPen = 4;
    const auto [x0, y0, e] = GridOrigin(pageWidth, pageHeight, page);
    const int right = x0 + kColumnWidth * (day + 1) - kInset;
    const int left = right - kBodyWidth;
    const int top = y0 + kRowHeight * RowOf(period) + kInset;
    const int bodyTop = top + kShackleHeight;
    const int bodyBottom = bodyTop + kBodyHeight;
    CSurfaceState keep(surface);
    surface.SelectPen(kPen, kLockColour);
    surface.Polyline({{left, bodyTop}, {right, bodyTop}, {right, bodyBottom}, {left, bodyBottom},
                      {left, bodyTop}});
    surface.Polyline({{left + kShackleIn, bodyTop},
                      {left + kShackleIn, top + kShackleIn},
                      {left + 2 * kShackleIn, top},
                      {right - 2 * kShackleIn, top},
                      {right - kShackleIn, top + kShackleIn},
                      {right - kShackleIn, bodyTop}});
}

// One cell of the adjustment page: the subject on line 1 and the teacher's
// name, when he has a record, on line 2; candidates in blue italics; a
// fixed lesson with a padlock.
void DrawAdjustCellOf(const CCourse& course, IDrawSurface& surface,
                      const CCourse_Element& element, int day, int period, int pageWidth,
                      int pageHeight, int page)
{
    const SCourseCell& cell = element.Cell(day, period);
    const bool candidate = cell.Mark != 0;
    CSurfaceState keep(surface);
    surface.SelectFont(candidate ? kCandidateFont : kAdjustFont);
    surface.SetTextColour(candidate ? kCandidateColour : kBlack);
    CCourse::DrawCellLine(surface, day, period, cell.Subject, pageWidth, pageHeight, page,
                          kAdjustCellHeight, 1);
    std::string name;
    // An empty name would otherwise read as self-study.
    if (course.Teachers().GetName(cell.TeacherId, name) && !name.empty())
        CCourse::DrawCellLine(surface, day, period, name, pageWidth, pageHeight, page,
                              kAdjustCellHeight, 2);
    if (course.IsLessonFixed(element.m_nGradeNo, element.m_nClassNo, day, period))
        DrawLockMark(surface, day, period, pageWidth, pageHeight, page);
}

// The teachers of the included classes in the order they are first met;
// false when a class is missing (the walk stops there).
template <class Include>
bool TeachersMet(const CCourse& course, Include include, bool refind, std::vector<std::string>& met)
{
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        if (!include(*element))
            continue;
        if (refind) {
            const CCourse_Element* found = nullptr;
            if (!course.FindTimetable(element->m_nGradeNo, element->m_nClassNo, found))
                return false;
            element = found;
        }
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const std::string& teacherId = element->Cell(day, period).TeacherId;
                if (!teacherId.empty() && std::find(met.begin(), met.end(), teacherId) == met.end())
                    met.push_back(teacherId);
            }
    }
    return true;
}

// The teacher pages of the classes that `include` accepts: each teacher's
// page is numbered by the order in which his first lesson is met, or by his
// number. False when an accepted class cannot be found again by its grade
// and class.
template <class Include>
bool DrawTeacherPagesOf(const CCourse& course, IDrawSurface& surface, Include include,
                        bool refind, int pageWidth, int pageHeight, int& pageCount,
                        CCourse::ETeacherOrder order)
{
    CSurfaceState keep(surface);
    surface.SelectFont(kTeacherCellFont);
    std::vector<std::string> met;
    if (order == CCourse::ETeacherOrder::ByNumber) {
        // The pages are known first, numbered by the teachers' numbers.
        TeachersMet(course, include, refind, met);
        std::stable_sort(met.begin(), met.end(), wug::TeacherNumberBefore);
        for (std::size_t i = 0; i < met.size(); ++i)
            CCourse::DrawPageFrame(surface, TeacherCaption(course, met[i]), pageWidth, pageHeight,
                                   static_cast<int>(i) + 1);
    }
    bool done = true;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        if (!include(*element))
            continue;
        if (refind) {
            const CCourse_Element* found = nullptr;
            if (!course.FindTimetable(element->m_nGradeNo, element->m_nClassNo, found)) {
                done = false;
                break;
            }
            element = found;
        }
        const std::string caption = ClassCaption(course, *element);
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const std::string& teacherId = element->Cell(day, period).TeacherId;
                if (teacherId.empty())
                    continue;
                auto at = std::find(met.begin(), met.end(), teacherId);
                if (at == met.end()) {
                    met.push_back(teacherId);
                    at = met.end() - 1;
                    CCourse::DrawPageFrame(surface, TeacherCaption(course, teacherId), pageWidth,
                                           pageHeight, static_cast<int>(met.size()));
                }
                CCourse::DrawCellText(surface, day, period, caption, pageWidth, pageHeight,
                                      static_cast<int>(at - met.begin()) + 1, kTeacherCellWidth);
            }
    }
    for (std::size_t i = 0; i < met.size(); ++i)
        DrawBlockedMarks(course, surface, met[i], pageWidth, pageHeight, static_cast<int>(i) + 1);
    // The pages drawn so far stay countable even when a class was missing.
    pageCount = static_cast<int>(met.size());
    return done;
}

} // namespace

std::string CCourse::ChineseNumeral(int number)
{
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五",
                                            "六", "七", "八", "九", "十"};
    if (number < 1 || number > 10)
        return kNumerals[0];
    return kNumerals[number - 1];
}

bool CCourse::DrawPageFrame(IDrawSurface& surface, const std::string& caption, int pageWidth,
                            int pageHeight, int page)
{
    if (page < 1)
        return true;
    const auto [x0, y0, e] = GridOrigin(pageWidth, pageHeight, page);
    CSurfaceState keep(surface);
    surface.SelectFont(kCaptionFont);

    // The rows, closed above and below by thick lines.
    for (int i = 0; i <= kGridRows; ++i) {
        if (i == 0 || i == kGridRows)
            surface.SelectPen(kThickPen, kBlack);
        else
            surface.SelectDefaultPen();
        surface.Line(x0, y0 + kRowHeight * i, x0 + kGridWidth, y0 + kRowHeight * i);
    }
    // The columns: the outer two thick and whole, the inner ones thin and
    // open across the midday band.
    for (int i = 0; i <= kGridColumns; ++i) {
        const int x = x0 + kColumnWidth * i;
        if (i == 0 || i == kGridColumns) {
            surface.SelectPen(kThickPen, kBlack);
            surface.Line(x, y0, x, y0 + kGridHeight);
        } else {
            surface.SelectDefaultPen();
            surface.Line(x, y0, x, y0 + kRowHeight * kMiddayRow);
            surface.Line(x, y0 + kRowHeight * (kMiddayRow + 1), x, y0 + kGridHeight);
        }
    }

    // The title under a roof drawn from the grid's upper corners.
    const int tx = x0 + kGridWidth / 2 - 140;
    const int ty = y0 - e / 2 - 90;
    surface.SelectFont(kTitleFont);
    surface.Text(tx, ty, kTitle);
    surface.SelectPen(kThickPen, kBlack);
    surface.Polyline({{x0, y0}, {tx - 30, ty - 30}, {tx + 300, ty - 30}, {x0 + kGridWidth, y0}});

    surface.SelectFont(kCaptionFont);
    surface.Text(x0 + kGridWidth / 2 - 120, y0 - e / 2 + 50, CaptionLine(caption));

    // The corner cell: days across, periods down.
    surface.SelectDefaultPen();
    surface.Line(x0, y0, x0 + kColumnWidth, y0 + kRowHeight);
    surface.Text(x0 + 178, y0 + 30, "星期");
    surface.Text(x0 + 30, y0 + 75, "节数");

    surface.SelectFont(kHeadFont);
    for (int row = 1; row <= wug::kPeriodCount + 1; ++row) {
        if (row == kMiddayRow)
            continue;
        const int period = row < kMiddayRow ? row : row - 1;
        surface.Text(x0 + 40, y0 + kRowHeight * row + 50, "第" + ChineseNumeral(period) + "节");
    }
    for (int day = 1; day <= wug::kDayCount; ++day)
        surface.Text(x0 + 337 + kColumnWidth * (day - 1), y0 + 50,
                     "星期" + ChineseNumeral(day));
    return true;
}

bool CCourse::DrawCellText(IDrawSurface& surface, int day, int period, const std::string& text,
                           int pageWidth, int pageHeight, int page, int charWidth)
{
    const std::string shown = text.empty() ? kSelfStudy : text;
    const auto [x0, y0, e] = GridOrigin(pageWidth, pageHeight, page);
    surface.Text(x0 + kColumnWidth * day + CellOffset(GbkLength(shown), charWidth),
                 y0 + kRowHeight * RowOf(period) + 50, shown);
    return true;
}

bool CCourse::DrawCellLine(IDrawSurface& surface, int day, int period, const std::string& text,
                           int pageWidth, int pageHeight, int page, int charHeight, int line)
{
    if (line != 1 && line != 2)
        return false;
    const std::string shown = text.empty() ? kSelfStudy : text;
    const auto [x0, y0, e] = GridOrigin(pageWidth, pageHeight, page);
    surface.Text(x0 + kColumnWidth * day + CellOffset(GbkLength(shown), charHeight),
                 y0 + kRowHeight * RowOf(period) + 20 + (line == 2 ? charHeight : 0), shown);
    return true;
}

bool CCourse::DrawClassPage(IDrawSurface& surface, int grade, int classNo, int pageWidth,
                            int pageHeight, int& pageCount, int page) const
{
    const CCourse_Element* element = nullptr;
    if (!FindTimetable(grade, classNo, element))
        return false;
    {
        CSurfaceState keep(surface);
        surface.SelectFont(kClassCellFont);
        DrawPageFrame(surface, ClassCaption(*this, *element), pageWidth, pageHeight, page);
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period)
                DrawCellText(surface, day, period, element->Cell(day, period).Subject, pageWidth,
                             pageHeight, page, kClassCellWidth);
    }
    pageCount = page;
    return true;
}

bool CCourse::DrawAllClassPages(IDrawSurface& surface, int pageWidth, int pageHeight,
                                int& pageCount) const
{
    // A timetable left over from larger class counts has no page.
    int drawn = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CCourse_Element* element = GetTimetableAt(i);
        int ignored = 0;
        if (DrawClassPage(surface, element->m_nGradeNo, element->m_nClassNo, pageWidth, pageHeight,
                          ignored, drawn + 1))
            ++drawn;
    }
    pageCount = drawn;
    return true;
}

bool CCourse::DrawGradeClassPages(IDrawSurface& surface, int grade, int pageWidth, int pageHeight,
                                  int& pageCount) const
{
    int drawn = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CCourse_Element* element = GetTimetableAt(i);
        if (element->m_nGradeNo != grade)
            continue;
        int ignored = 0;
        if (DrawClassPage(surface, element->m_nGradeNo, element->m_nClassNo, pageWidth, pageHeight,
                          ignored, drawn + 1))
            ++drawn;
    }
    pageCount = drawn;
    return true;
}

bool CCourse::DrawAllTeacherPages(IDrawSurface& surface, int pageWidth, int pageHeight,
                                  int& pageCount, ETeacherOrder order) const
{
    return DrawTeacherPagesOf(
        *this, surface, [](const CCourse_Element&) { return true; }, false, pageWidth, pageHeight,
        pageCount, order);
}

bool CCourse::DrawGradeTeacherPages(IDrawSurface& surface, int grade, int pageWidth,
                                    int pageHeight, int& pageCount, ETeacherOrder order) const
{
    return DrawTeacherPagesOf(
        *this, surface, [grade](const CCourse_Element& e) { return e.m_nGradeNo == grade; }, true,
        pageWidth, pageHeight, pageCount, order);
}

bool CCourse::DrawTeacherPage(IDrawSurface& surface, const std::string& teacherId, int pageWidth,
                              int pageHeight, int& pageCount) const
{
    pageCount = 1;
    // No number, no teacher: free cells have an empty number too.
    if (teacherId.empty())
        return true;
    CSurfaceState keep(surface);
    surface.SelectFont(kTeacherCellFont);
    bool any = false;
    for (int i = 0; i < GetCount(); ++i) {
        const CCourse_Element* element = GetTimetableAt(i);
        const std::string caption = ClassCaption(*this, *element);
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period)
                if (element->Cell(day, period).TeacherId == teacherId) {
                    DrawCellText(surface, day, period, caption, pageWidth, pageHeight, 1,
                                 kTeacherCellWidth);
                    any = true;
                }
    }
    if (any) {
        DrawPageFrame(surface, TeacherCaption(*this, teacherId), pageWidth, pageHeight, 1);
        DrawBlockedMarks(*this, surface, teacherId, pageWidth, pageHeight, 1);
    }
    return true;
}

bool CCourse::DrawAdjustPage(IDrawSurface& surface, int grade, int classNo,
                             const SRect& selection, int pageWidth, int pageHeight,
                             int& pageCount, int page) const
{
    const CCourse_Element* element = nullptr;
    if (!FindTimetable(grade, classNo, element))
        return false;
    {
        CSurfaceState keep(surface);
        surface.SelectFont(kAdjustFont);
        DrawPageFrame(surface, ClassCaption(*this, *element), pageWidth, pageHeight, page);
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period)
                DrawAdjustCellOf(*this, surface, *element, day, period, pageWidth, pageHeight,
                                 page);
    }
    if (!selection.IsEmpty())
        surface.XorRectangle(selection, kThickPen, kSelectionPen, kSelectionBrush);
    pageCount = page;
    return true;
}

bool CCourse::DrawAdjustCell(IDrawSurface& surface, int grade, int classNo, int day, int period,
                             int pageWidth, int pageHeight, int& pageCount, int page) const
{
    const CCourse_Element* element = nullptr;
    if (!wug::IsSlot(day, period) || !FindTimetable(grade, classNo, element))
        return false;
    DrawAdjustCellOf(*this, surface, *element, day, period, pageWidth, pageHeight, page);
    pageCount = page;
    return true;
}

SRect CCourse::CellRect(int day, int period, int pageWidth, int pageHeight, int page)
{
    const auto [x0, y0, e] = GridOrigin(pageWidth, pageHeight, page);
    const int left = x0 + kColumnWidth * day;
    const int top = y0 + kRowHeight * (period == 0 ? 0 : RowOf(period));
    return {left, top, left + kColumnWidth, top + kRowHeight};
}

bool CCourse::HitTestCell(int x, int y, int& day, int& period, SRect& cell)
{
    // The lesson area of page 1: right of the period heads, below the day heads.
    const auto [x0, y0, e] = GridOrigin(kPageWidth, kPageHeight, 1);
    const SRect area {x0 + kColumnWidth, y0 + kRowHeight, x0 + kGridWidth, y0 + kGridHeight};
    if (!area.Contains(x, y))
        return false;
    const int column = (x - area.left) / kColumnWidth;  // 0..4
    const int row = (y - area.top) / kRowHeight + 1;     // grid rows 1..8
    if (row == kMiddayRow)
        return false;
    day = column + 1;
    period = row < kMiddayRow ? row : row - 1;
    const int left = area.left + kColumnWidth * column;
    const int top = y0 + kRowHeight * row;
    cell = {left, top, left + kColumnWidth, top + kRowHeight};
    return true;
}
