#include "constraints/TeacherTimeFile.h"
#include "foundation/Vocabulary.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/DrawSurface.h"
#include "timetable/PageRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Surface = CRecordingSurface;

// The page of the view: A4 landscape in 0.1 mm.
constexpr int W = 2970;
constexpr int H = 2100;

const SFont kCaptionFont {"宋体", 50, 400, false};
const SFont kTitleFont {"楷体_GB2312", 90, 800, false};
const SFont kHeadFont {"宋体", 70, 800, false};
const SFont kClassCellFont {"楷体_GB2312", 80, 400, false};
const SFont kTeacherCellFont {"楷体_GB2312", 66, 400, false};
const SFont kAdjustFont {"楷体_GB2312", 60, 400, false};
const SFont kCandidateFont {"楷体_GB2312", 60, 400, true};

constexpr SRgb kBlack {0, 0, 0};
constexpr SRgb kBlue {0, 0, 255};
const Surface::SPen kThick {10, kBlack};
const Surface::SPen kThin {};

// The top of the row of a period: the midday band is row 5.
int RowTop(int y0, int period)
{
    return y0 + 150 * (period <= 4 ? period : period + 1);
}

// The texts written in `font`.
std::vector<Surface::SText> TextsIn(const Surface& surface, const SFont& font)
{
    std::vector<Surface::SText> found;
    for (const auto& t : surface.texts)
        if (t.font == font)
            found.push_back(t);
    return found;
}

// The one text at (x, y), or a failure.
::testing::AssertionResult TextAt(const Surface& surface, int x, int y, const std::string& text,
                                  const SFont& font, const SRgb* colour = nullptr)
{
    int hits = 0;
    for (const auto& t : surface.texts) {
        if (t.x != x || t.y != y)
            continue;
        ++hits;
        if (t.text != text)
            return ::testing::AssertionFailure() << "at (" << x << "," << y << ") \"" << t.text
                                                 << "\" instead of \"" << text << "\"";
        if (!(t.font == font))
            return ::testing::AssertionFailure() << "\"" << text << "\" in font " << t.font.face
                                                 << " " << t.font.height
                                                 << (t.font.italic ? " italic" : "");
        if (colour && !(t.colour == *colour))
            return ::testing::AssertionFailure() << "\"" << text << "\" in another colour";
    }
    if (hits != 1)
        return ::testing::AssertionFailure() << hits << " texts at (" << x << "," << y
                                             << ") instead of \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

class CourseDrawTest : public ::testing::Test {
protected:
    CourseDrawTest()
    {
        folder.CopyExample("small");
        // 初一 has three classes, 初二 two, the other grades none.
        folder.Write("BJSWH.txt", "<jsda>\n3\n2\n0\n0\n0\n0\n1\n1\n</jsda>\n");
        folder.Write("JSDAWH.txt", "<techerinfo>\n"
                                   "\tT1\t王芳\t1990\t女\t\n"
                                   "\tT2\t李雷\t1980\t男\t\n"
                                   "\tT3\t欧阳明远\t1985\t男\t\n"
                                   "</techerinfo>\n");
        folder.Write("COURSE.txt", "<course>\n</course>\n");
        course = std::make_unique<CCourse>(dialog, clock);
        EXPECT_TRUE(dialog.Silent());
    }

    void Lesson(int grade, int classNo, int day, int period, const std::string& teacher,
                const std::string& subject)
    {
        ASSERT_TRUE(course->SetLesson(grade, classNo, day, period, teacher, subject));
    }

    void Mark(int grade, int classNo, int day, int period)
    {
        CCourse_Element* element = nullptr;
        ASSERT_TRUE(course->FindTimetable(grade, classNo, element));
        element->Cell(day, period).Mark = 1;
    }

    // A school in which teachers are met in the order T2, T1, T9 (no
    // record), T3, scanning 初一(1), 初一(2), 初二(1) day by day.
    void TeacherSchool()
    {
        Lesson(1, 1, 1, 1, "T2", "数学");
        Lesson(1, 1, 1, 2, "T1", "语文");
        Lesson(1, 1, 3, 5, "T9", "音乐");
        Lesson(1, 2, 1, 1, "T1", "语文");
        Lesson(1, 2, 1, 3, "", "体育"); // no teacher: on no teacher's page
        Lesson(1, 2, 2, 3, "T3", "英语");
        Lesson(2, 1, 5, 7, "T2", "数学");
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    CFakeClock clock;
    std::unique_ptr<CCourse> course;
    Surface surface;
};

// --- the page frame ---

TEST_F(CourseDrawTest, FrameGridLines)
{
    ASSERT_TRUE(CCourse::DrawPageFrame(surface, "初一(3)", W, H, 1));
    const int x0 = 594; // (2970 - 1782) / 2
    const int y0 = 450; // (2100 - 1350) * 3 / 5

    std::vector<Surface::SLine> expected;
    for (int i = 0; i <= 9; ++i)
        expected.push_back({x0, y0 + 150 * i, x0 + 1782, y0 + 150 * i,
                            i == 0 || i == 9 ? kThick : kThin});
    for (int i = 0; i <= 6; ++i) {
        const int x = x0 + 297 * i;
        if (i == 0 || i == 6) {
            expected.push_back({x, y0, x, y0 + 1350, kThick});
        } else {
            // Open across the midday band, rows 5 (y0 + 750 to y0 + 900).
            expected.push_back({x, y0, x, y0 + 750, kThin});
            expected.push_back({x, y0 + 900, x, y0 + 1350, kThin});
        }
    }
    expected.push_back({x0, y0, x0 + 297, y0 + 150, kThin}); // the corner's diagonal

    ASSERT_EQ(surface.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& got = surface.lines[i];
        const auto& want = expected[i];
        EXPECT_EQ(got.x1, want.x1) << "line " << i;
        EXPECT_EQ(got.y1, want.y1) << "line " << i;
        EXPECT_EQ(got.x2, want.x2) << "line " << i;
        EXPECT_EQ(got.y2, want.y2) << "line " << i;
        EXPECT_EQ(got.pen, want.pen) << "line " << i;
    }
}

TEST_F(CourseDrawTest, FrameTitleRoofCaptionAndCorner)
{
    ASSERT_TRUE(CCourse::DrawPageFrame(surface, "初一(3)", W, H, 1));
    // Title at (594 + 891 - 140, 450 - 225 - 90).
    EXPECT_TRUE(TextAt(surface, 1345, 135, "课程表", kTitleFont));
    // The roof from the grid's upper corners to 30 above and left of the
    // title, 300 across.
    ASSERT_EQ(surface.polylines.size(), 1u);
    EXPECT_EQ(surface.polylines[0].points,
              (std::vector<SPoint> {{594, 450}, {1315, 105}, {1645, 105}, {2376, 450}}));
    EXPECT_EQ(surface.polylines[0].pen, kThick);
    // The caption is seven bytes long: no padding.
    EXPECT_TRUE(TextAt(surface, 594 + 891 - 120, 450 - 225 + 50, "( 初一(3))", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 594 + 178, 450 + 30, "星期", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 594 + 30, 450 + 75, "节数", kCaptionFont));
}

TEST_F(CourseDrawTest, FrameHeads)
{
    ASSERT_TRUE(CCourse::DrawPageFrame(surface, "x", W, H, 1));
    const std::vector<std::string> periods {"第一节", "第二节", "第三节", "第四节",
                                            "第五节", "第六节", "第七节"};
    const std::vector<int> rows {1, 2, 3, 4, 6, 7, 8}; // 第五节 beside row 6, below the band
    for (std::size_t i = 0; i < periods.size(); ++i)
        EXPECT_TRUE(TextAt(surface, 594 + 40, 450 + 150 * rows[i] + 50, periods[i], kHeadFont));
    EXPECT_TRUE(TextAt(surface, 634, 1400, "第五节", kHeadFont));

    const std::vector<std::string> days {"星期一", "星期二", "星期三", "星期四", "星期五"};
    for (int d = 1; d <= 5; ++d)
        EXPECT_TRUE(TextAt(surface, 594 + 337 + 297 * (d - 1), 500, days[d - 1], kHeadFont));

    // Title, caption, the corner's two words, seven and five heads.
    EXPECT_EQ(surface.texts.size(), 1u + 1u + 2u + 7u + 5u);
}

TEST_F(CourseDrawTest, FramePagesStackDownward)
{
    ASSERT_TRUE(CCourse::DrawPageFrame(surface, "初一(3)", W, H, 1));
    const Surface first = surface;
    for (int page : {2, 3, 7}) {
        surface.Clear();
        ASSERT_TRUE(CCourse::DrawPageFrame(surface, "初一(3)", W, H, page));
        const int shift = (page - 1) * H;
        ASSERT_EQ(surface.texts.size(), first.texts.size());
        for (std::size_t i = 0; i < first.texts.size(); ++i) {
            EXPECT_EQ(surface.texts[i].x, first.texts[i].x);
            EXPECT_EQ(surface.texts[i].y, first.texts[i].y + shift);
            EXPECT_EQ(surface.texts[i].text, first.texts[i].text);
        }
        ASSERT_EQ(surface.lines.size(), first.lines.size());
        for (std::size_t i = 0; i < first.lines.size(); ++i) {
            EXPECT_EQ(surface.lines[i].y1, first.lines[i].y1 + shift);
            EXPECT_EQ(surface.lines[i].y2, first.lines[i].y2 + shift);
        }
        EXPECT_EQ(surface.TextsOf("课程表").at(0).y, 135 + shift);
    }
}

TEST_F(CourseDrawTest, FrameOfAnotherPageSizeTruncates)
{
    // x0 = 1219 / 2 = 609; e = 651 * 3 / 5 = 390; page 2: y0 = 2001 + 390.
    ASSERT_TRUE(CCourse::DrawPageFrame(surface, "ab", 3001, 2001, 2));
    EXPECT_TRUE(TextAt(surface, 609 + 891 - 140, 2391 - 195 - 90, "课程表", kTitleFont));
    EXPECT_TRUE(TextAt(surface, 609 + 891 - 120, 2391 - 195 + 50, "( ab    )", kCaptionFont));
    EXPECT_EQ(surface.lines.front().x1, 609);
    EXPECT_EQ(surface.lines.front().y1, 2391);
    EXPECT_EQ(surface.polylines.at(0).points.at(1), (SPoint {1360 - 30, 2106 - 30}));
}

TEST_F(CourseDrawTest, FrameBelowPageOneDrawsNothing)
{
    for (int page : {0, -1}) {
        surface.Clear();
        EXPECT_TRUE(CCourse::DrawPageFrame(surface, "初一(3)", W, H, page));
        EXPECT_TRUE(surface.NothingDrawn()) << page;
    }
}

TEST_F(CourseDrawTest, CaptionLinePadsToSixGbkBytes)
{
    struct SCase {
        std::string caption;
        std::string line;
    };
    const std::vector<SCase> cases {
        {"", "(       )"},          // a blank and six blanks
        {"AB", "( AB    )"},
        {"王芳", "( 王芳  )"},       // two characters count four bytes
        {"abcdef", "( abcdef)"},
        {"欧阳明远", "( 欧阳明远)"}, // eight bytes: no padding, no cut
        {"初一(3)", "( 初一(3))"},
    };
    for (const auto& c : cases) {
        surface.Clear();
        ASSERT_TRUE(CCourse::DrawPageFrame(surface, c.caption, W, H, 1));
        EXPECT_TRUE(TextAt(surface, 1365, 275, c.line, kCaptionFont)) << c.caption;
    }
}

// --- text in a cell ---

TEST_F(CourseDrawTest, CellTextIsCentredWithAFloorOf15)
{
    struct SCase {
        std::string text;
        int charWidth;
        int day;
        int period;
        std::string shown;
        int offset; // (297 - L * c * 3 / 5) / 2, at least 15
    };
    const std::vector<SCase> cases {
        {"语文", 80, 1, 1, "语文", 52},        // L 4: 960 / 5 = 192, 105 / 2
        {"", 80, 5, 7, "自习", 52},            // empty: self-study
        {"abc", 70, 2, 4, "abc", 85},          // 630 / 5 = 126, 171 / 2
        {"a", 1, 3, 5, "a", 148},              // 3 / 5 = 0, 297 / 2
        {"abcd", 110, 4, 6, "abcd", 16},       // 1320 / 5 = 264, 33 / 2: just above the floor
        {"abcde", 89, 1, 2, "abcde", 15},      // 1335 / 5 = 267, 30 / 2 = 15
        {"abcde", 90, 1, 3, "abcde", 15},      // 270, 27 / 2 = 13: raised to 15
        {"初一(3)", 70, 2, 5, "初一(3)", 15},  // L 7: 294, 3 / 2 = 1
        {"一二三四五六七八", 80, 5, 1, "一二三四五六七八", 15}, // wider than the cell
    };
    const SFont current {"current", 77, 400, false};
    for (const auto& c : cases) {
        surface.Clear();
        surface.SelectFont(current);
        ASSERT_TRUE(CCourse::DrawCellText(surface, c.day, c.period, c.text, W, H, 1, c.charWidth));
        ASSERT_EQ(surface.texts.size(), 1u) << c.text;
        EXPECT_TRUE(TextAt(surface, 594 + 297 * c.day + c.offset, RowTop(450, c.period) + 50,
                           c.shown, current))
            << c.text << " " << c.charWidth;
    }
}

TEST_F(CourseDrawTest, CellTextOnLaterPages)
{
    ASSERT_TRUE(CCourse::DrawCellText(surface, 3, 5, "数学", W, H, 3, 80));
    // Page 3, period 5 in row 6.
    EXPECT_EQ(surface.texts.at(0).x, 594 + 891 + 52);
    EXPECT_EQ(surface.texts.at(0).y, 2 * 2100 + 450 + 900 + 50);
}

TEST_F(CourseDrawTest, CellLines)
{
    struct SCase {
        std::string text;
        int line;
        int height;
        std::string shown;
        int x;
        int y;
    };
    // Day 2, period 5 (row 6): x0 + 594, row top 450 + 900.
    const std::vector<SCase> cases {
        {"王芳", 1, 60, "王芳", 594 + 594 + 76, 1350 + 20},      // 720 / 5 = 144, 153 / 2
        {"王芳", 2, 60, "王芳", 594 + 594 + 76, 1350 + 20 + 60}, // one character height lower
        {"", 1, 60, "自习", 594 + 594 + 76, 1350 + 20},
        {"数学", 2, 80, "数学", 594 + 594 + 52, 1350 + 20 + 80},
        // 1440 / 5 = 288, 9 / 2 = 4: raised to 15
        {"欧阳明远", 2, 60, "欧阳明远", 594 + 594 + 15, 1350 + 80},
    };
    for (const auto& c : cases) {
        surface.Clear();
        ASSERT_TRUE(CCourse::DrawCellLine(surface, 2, 5, c.text, W, H, 1, c.height, c.line));
        ASSERT_EQ(surface.texts.size(), 1u);
        EXPECT_EQ(surface.texts[0].text, c.shown);
        EXPECT_EQ(surface.texts[0].x, c.x) << c.text;
        EXPECT_EQ(surface.texts[0].y, c.y) << c.text << " line " << c.line;
    }
    surface.Clear();
    EXPECT_FALSE(CCourse::DrawCellLine(surface, 2, 5, "x", W, H, 1, 60, 3));
    EXPECT_TRUE(surface.NothingDrawn());
}

// --- class pages ---

TEST_F(CourseDrawTest, ClassPage)
{
    Lesson(1, 3, 1, 1, "T1", "语文");
    Lesson(1, 3, 3, 5, "T2", "数学");
    Lesson(1, 3, 5, 7, "T3", "英语");
    int pageCount = 0;
    ASSERT_TRUE(course->DrawClassPage(surface, 1, 3, W, H, pageCount, 2));
    EXPECT_EQ(pageCount, 2);

    const int y0 = 2100 + 450;
    EXPECT_TRUE(TextAt(surface, 1345, 2100 + 135, "课程表", kTitleFont));
    EXPECT_TRUE(TextAt(surface, 1365, 2100 + 275, "( 初一(3))", kCaptionFont));
    const auto cells = TextsIn(surface, kClassCellFont);
    EXPECT_EQ(cells.size(), 35u);
    EXPECT_EQ(surface.TextsOf("自习").size(), 32u);
    EXPECT_TRUE(TextAt(surface, 594 + 297 + 52, RowTop(y0, 1) + 50, "语文", kClassCellFont));
    EXPECT_TRUE(TextAt(surface, 594 + 891 + 52, RowTop(y0, 5) + 50, "数学", kClassCellFont));
    EXPECT_TRUE(TextAt(surface, 594 + 1485 + 52, RowTop(y0, 7) + 50, "英语", kClassCellFont));
    EXPECT_TRUE(TextAt(surface, 594 + 594 + 52, RowTop(y0, 4) + 50, "自习", kClassCellFont));
}

TEST_F(CourseDrawTest, ClassPageOfAMissingClass)
{
    Lesson(1, 1, 1, 1, "T1", "语文");
    Lesson(1, 9, 1, 1, "T1", "语文"); // outside the class counts
    struct SCase {
        int grade;
        int classNo;
    };
    for (const auto& c : std::vector<SCase> {{1, 2}, {2, 1}, {1, 9}, {0, 1}, {7, 1}}) {
        surface.Clear();
        int pageCount = 7;
        EXPECT_FALSE(course->DrawClassPage(surface, c.grade, c.classNo, W, H, pageCount, 1));
        EXPECT_EQ(pageCount, 7);
        EXPECT_TRUE(surface.NothingDrawn()) << c.grade << "," << c.classNo;
    }
}

TEST_F(CourseDrawTest, AllAndGradeClassPagesInTableOrder)
{
    Lesson(2, 1, 1, 1, "T1", "语文");
    Lesson(1, 2, 1, 1, "T2", "数学");
    Lesson(1, 9, 1, 1, "T2", "数学"); // outside the class counts: no page
    Lesson(1, 1, 2, 2, "T3", "英语");

    int pageCount = 0;
    ASSERT_TRUE(course->DrawAllClassPages(surface, W, H, pageCount));
    EXPECT_EQ(pageCount, 3);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 初二(1))", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 2100 + 275, "( 初一(2))", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 4200 + 275, "( 初一(1))", kCaptionFont));
    EXPECT_EQ(surface.TextsOf("课程表").size(), 3u);
    EXPECT_EQ(TextsIn(surface, kClassCellFont).size(), 3u * 35u);
    EXPECT_TRUE(TextAt(surface, 594 + 594 + 52, RowTop(4200 + 450, 2) + 50, "英语",
                       kClassCellFont));

    surface.Clear();
    pageCount = 0;
    ASSERT_TRUE(course->DrawGradeClassPages(surface, 1, W, H, pageCount));
    EXPECT_EQ(pageCount, 2);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 初一(2))", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 2100 + 275, "( 初一(1))", kCaptionFont));
    EXPECT_EQ(surface.TextsOf("课程表").size(), 2u);

    surface.Clear();
    pageCount = 9;
    ASSERT_TRUE(course->DrawGradeClassPages(surface, 3, W, H, pageCount));
    EXPECT_EQ(pageCount, 0);
    EXPECT_TRUE(surface.NothingDrawn());
}

TEST_F(CourseDrawTest, AllClassPagesOfAnEmptySchool)
{
    int pageCount = 5;
    ASSERT_TRUE(course->DrawAllClassPages(surface, W, H, pageCount));
    EXPECT_EQ(pageCount, 0);
    EXPECT_TRUE(surface.NothingDrawn());
}

// --- teacher pages ---

TEST_F(CourseDrawTest, AllTeacherPagesInFirstMetOrder)
{
    TeacherSchool();
    int pageCount = 0;
    ASSERT_TRUE(course->DrawAllTeacherPages(surface, W, H, pageCount));
    EXPECT_EQ(pageCount, 4);

    // One frame per teacher, captioned with his name.
    EXPECT_EQ(surface.TextsOf("课程表").size(), 4u);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 李雷  )", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 2100 + 275, "( 王芳  )", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 4200 + 275, "(       )", kCaptionFont)); // T9: no record
    EXPECT_TRUE(TextAt(surface, 1365, 6300 + 275, "( 欧阳明远)", kCaptionFont));

    // Each lesson shows its class on its teacher's page; the captions are
    // seven bytes wide, so they start 15 right of the column line.
    struct SCell {
        int page;
        int day;
        int period;
        std::string caption;
    };
    const std::vector<SCell> cells {
        {1, 1, 1, "初一(1)"}, {2, 1, 2, "初一(1)"}, {3, 3, 5, "初一(1)"},
        {2, 1, 1, "初一(2)"}, {4, 2, 3, "初一(2)"}, {1, 5, 7, "初二(1)"},
    };
    for (const auto& c : cells) {
        const int y0 = (c.page - 1) * 2100 + 450;
        EXPECT_TRUE(TextAt(surface, 594 + 297 * c.day + 15, RowTop(y0, c.period) + 50, c.caption,
                           kTeacherCellFont))
            << c.page << " " << c.day << "," << c.period;
    }
    EXPECT_EQ(TextsIn(surface, kTeacherCellFont).size(), cells.size());
    EXPECT_TRUE(surface.TextsOf("自习").empty());
}

TEST_F(CourseDrawTest, TeacherPagesOfNamesakesCarryTheirNumbers)
{
    folder.Write("JSDAWH.txt", "<techerinfo>\n"
                               "\t017\t张伟\t1970\t男\t\n"
                               "\t023\t张伟\t1980\t男\t\n"
                               "\tT1\t王芳\t1990\t女\t\n"
                               "</techerinfo>\n");
    course = std::make_unique<CCourse>(dialog, clock);
    Lesson(1, 1, 1, 1, "023", "数学");
    Lesson(1, 1, 1, 2, "T1", "语文");
    Lesson(1, 2, 1, 1, "017", "数学");
    int pageCount = 0;
    ASSERT_TRUE(course->DrawAllTeacherPages(surface, W, H, pageCount));
    EXPECT_EQ(pageCount, 3);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 张伟(023))", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 2100 + 275, "( 王芳  )", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 1365, 4200 + 275, "( 张伟(017))", kCaptionFont));

    surface.Clear();
    ASSERT_TRUE(course->DrawTeacherPage(surface, "017", W, H, pageCount));
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 张伟(017))", kCaptionFont));
}

// 按编号: the same pages and cells, in the order of the teachers' numbers
// (as numbers: 9 before 017 before 023; a number with letters after them).
TEST_F(CourseDrawTest, TeacherPagesByNumber)
{
    folder.Write("JSDAWH.txt", "<techerinfo>\n"
                               "\t017\t张伟\t1970\t男\t\n"
                               "\t023\t李雷\t1980\t男\t\n"
                               "\tT1\t王芳\t1990\t女\t\n"
                               "\t9\t韩梅\t1985\t女\t\n"
                               "</techerinfo>\n");
    course = std::make_unique<CCourse>(dialog, clock);
    Lesson(1, 1, 1, 1, "023", "数学");
    Lesson(1, 1, 1, 2, "T1", "语文");
    Lesson(1, 2, 1, 1, "017", "数学");
    Lesson(1, 2, 2, 3, "9", "英语");
    Lesson(1, 1, 3, 4, "017", "数学");
    const char* const byNumber[] = {"( 韩梅  )", "( 张伟  )", "( 李雷  )", "( 王芳  )"};
    for (const bool grade : {false, true}) {
        SCOPED_TRACE(grade ? "grade" : "school");
        surface.Clear();
        int pageCount = 0;
        ASSERT_TRUE(grade ? course->DrawGradeTeacherPages(surface, 1, W, H, pageCount,
                                                          CCourse::ETeacherOrder::ByNumber)
                          : course->DrawAllTeacherPages(surface, W, H, pageCount,
                                                        CCourse::ETeacherOrder::ByNumber));
        EXPECT_EQ(pageCount, 4);
        for (int page = 0; page < 4; ++page)
            EXPECT_TRUE(TextAt(surface, 1365, page * 2100 + 275, byNumber[page], kCaptionFont)) << page;
        // 张伟's two lessons on his page, the second of the pages.
        EXPECT_TRUE(TextAt(surface, 594 + 297 * 1 + 15, RowTop(2100 + 450, 1) + 50, "初一(2)",
                           kTeacherCellFont));
        EXPECT_TRUE(TextAt(surface, 594 + 297 * 3 + 15, RowTop(2100 + 450, 4) + 50, "初一(1)",
                           kTeacherCellFont));
        EXPECT_EQ(TextsIn(surface, kTeacherCellFont).size(), 5u);
    }
    // First met stays the default.
    surface.Clear();
    int pageCount = 0;
    ASSERT_TRUE(course->DrawAllTeacherPages(surface, W, H, pageCount));
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 李雷  )", kCaptionFont));
}

TEST_F(CourseDrawTest, GradeTeacherPages)
{
    TeacherSchool();
    int pageCount = 0;
    ASSERT_TRUE(course->DrawGradeTeacherPages(surface, 2, W, H, pageCount));
    EXPECT_EQ(pageCount, 1);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 李雷  )", kCaptionFont));
    EXPECT_TRUE(TextAt(surface, 594 + 1485 + 15, RowTop(450, 7) + 50, "初二(1)", kTeacherCellFont));
    EXPECT_EQ(TextsIn(surface, kTeacherCellFont).size(), 1u);

    surface.Clear();
    ASSERT_TRUE(course->DrawGradeTeacherPages(surface, 1, W, H, pageCount));
    EXPECT_EQ(pageCount, 4);
    EXPECT_EQ(TextsIn(surface, kTeacherCellFont).size(), 5u);
    EXPECT_TRUE(TextAt(surface, 1365, 6300 + 275, "( 欧阳明远)", kCaptionFont));

    surface.Clear();
    pageCount = 6;
    ASSERT_TRUE(course->DrawGradeTeacherPages(surface, 4, W, H, pageCount));
    EXPECT_EQ(pageCount, 0);
    EXPECT_TRUE(surface.NothingDrawn());
}

TEST_F(CourseDrawTest, GradeTeacherPagesStopAtAClassOutsideTheCounts)
{
    Lesson(1, 1, 1, 1, "T1", "语文");
    Lesson(1, 9, 1, 1, "T2", "数学");
    Lesson(1, 2, 1, 1, "T3", "英语");
    int pageCount = 0;
    EXPECT_FALSE(course->DrawGradeTeacherPages(surface, 1, W, H, pageCount));
    // What was drawn before the stop is counted.
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(surface.TextsOf("课程表").size(), 1u);
    EXPECT_EQ(surface.TextsOf("初一(2)").size(), 0u);
}

TEST_F(CourseDrawTest, TeacherPageCaptionsOfAnUnknownGrade)
{
    Lesson(7, 1, 2, 2, "T1", "语文"); // a grade without a name
    int pageCount = 0;
    ASSERT_TRUE(course->DrawAllTeacherPages(surface, W, H, pageCount));
    EXPECT_EQ(pageCount, 1);
    EXPECT_TRUE(TextAt(surface, 594 + 594 + 15, RowTop(450, 2) + 50, "未知(1)", kTeacherCellFont));

    surface.Clear();
    ASSERT_TRUE(course->DrawTeacherPage(surface, "T1", W, H, pageCount));
    EXPECT_EQ(surface.TextsOf("未知(1)").size(), 1u);
}

TEST_F(CourseDrawTest, TeacherPagesWithoutLessons)
{
    Lesson(1, 1, 1, 1, "", "语文"); // a subject, but nobody teaches it
    int pageCount = 3;
    ASSERT_TRUE(course->DrawAllTeacherPages(surface, W, H, pageCount));
    EXPECT_EQ(pageCount, 0);
    EXPECT_TRUE(surface.NothingDrawn());
}

TEST_F(CourseDrawTest, OneTeacherPage)
{
    TeacherSchool();
    int pageCount = 0;
    ASSERT_TRUE(course->DrawTeacherPage(surface, "T1", W, H, pageCount));
    EXPECT_EQ(pageCount, 1);
    EXPECT_TRUE(TextAt(surface, 594 + 297 + 15, RowTop(450, 2) + 50, "初一(1)", kTeacherCellFont));
    EXPECT_TRUE(TextAt(surface, 594 + 297 + 15, RowTop(450, 1) + 50, "初一(2)", kTeacherCellFont));
    EXPECT_EQ(TextsIn(surface, kTeacherCellFont).size(), 2u);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 王芳  )", kCaptionFont));
    // The cells first, the frame after them.
    ASSERT_FALSE(surface.calls.empty());
    std::size_t firstLine = surface.calls.size();
    std::size_t lastCell = 0;
    for (std::size_t i = 0; i < surface.calls.size(); ++i) {
        const auto& call = surface.calls[i];
        if (call.kind == Surface::EKind::Line && firstLine == surface.calls.size())
            firstLine = i;
        if (call.kind == Surface::EKind::Text
            && surface.texts[static_cast<std::size_t>(call.index)].font == kTeacherCellFont)
            lastCell = i;
    }
    EXPECT_LT(lastCell, firstLine);

    // Numbers match exactly: "t1" is nobody.
    for (const std::string id : {"T5", "t1", ""}) {
        surface.Clear();
        pageCount = 0;
        ASSERT_TRUE(course->DrawTeacherPage(surface, id, W, H, pageCount));
        EXPECT_EQ(pageCount, 1);
        EXPECT_TRUE(surface.NothingDrawn()) << "\"" << id << "\"";
    }
}

// --- blocked periods on teacher pages ---

namespace {

// Every call of a drawing with what it drew, one line each.
std::vector<std::string> Transcript(const Surface& surface)
{
    std::vector<std::string> lines;
    for (const auto& call : surface.calls) {
        const auto at = static_cast<std::size_t>(call.index);
        switch (call.kind) {
        case Surface::EKind::Save: lines.push_back("Save"); break;
        case Surface::EKind::Restore: lines.push_back("Restore"); break;
        case Surface::EKind::Font: lines.push_back("Font"); break;
        case Surface::EKind::DefaultPen: lines.push_back("DefaultPen"); break;
        case Surface::EKind::Pen: lines.push_back("Pen"); break;
        case Surface::EKind::TextColour: lines.push_back("TextColour"); break;
        case Surface::EKind::Line: {
            const auto& l = surface.lines[at];
            lines.push_back("Line " + std::to_string(l.x1) + "," + std::to_string(l.y1) + " "
                            + std::to_string(l.x2) + "," + std::to_string(l.y2) + " "
                            + std::to_string(l.pen.width.value_or(0)));
            break;
        }
        case Surface::EKind::Polyline: {
            std::string line = "Polyline";
            for (const auto& point : surface.polylines[at].points)
                line += " " + std::to_string(point.x) + "," + std::to_string(point.y);
            lines.push_back(line);
            break;
        }
        case Surface::EKind::Text: {
            const auto& t = surface.texts[at];
            lines.push_back("Text " + std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text
                            + " " + t.font.face + " " + std::to_string(t.font.height) + " "
                            + std::to_string(t.colour.red) + "," + std::to_string(t.colour.green)
                            + "," + std::to_string(t.colour.blue));
            break;
        }
        case Surface::EKind::Xor: lines.push_back("Xor"); break;
        }
    }
    return lines;
}

// The grey mark of a blocked free period as its transcript line: "不排" is
// four bytes, so it starts (297 - 4 * 70 * 3 / 5) / 2 = 64 right of the
// column line.
std::string MarkLine(int page, int day, int period)
{
    const int y0 = (page - 1) * 2100 + 450;
    return "Text " + std::to_string(594 + 297 * day + 64) + "," + std::to_string(RowTop(y0, period) + 50)
        + " 不排 楷体_GB2312 66 128,128,128";
}

} // namespace

TEST_F(CourseDrawTest, BlockedFreePeriodsAreMarkedAndNothingElseChanges)
{
    // The teacher drawings of the view: the school, each grade, single
    // teachers (T5 has no lesson at all).
    const std::vector<std::pair<std::string, std::function<void(Surface&)>>> drawings {
        {"school", [&](Surface& s) { int n = 0; course->DrawAllTeacherPages(s, W, H, n); }},
        {"grade 1", [&](Surface& s) { int n = 0; course->DrawGradeTeacherPages(s, 1, W, H, n); }},
        {"grade 2", [&](Surface& s) { int n = 0; course->DrawGradeTeacherPages(s, 2, W, H, n); }},
        {"T2", [&](Surface& s) { int n = 0; course->DrawTeacherPage(s, "T2", W, H, n); }},
        {"T5", [&](Surface& s) { int n = 0; course->DrawTeacherPage(s, "T5", W, H, n); }},
    };
    // Without JSSJYS.txt.
    TeacherSchool();
    std::vector<std::vector<std::string>> before;
    for (const auto& [name, draw] : drawings) {
        Surface s;
        draw(s);
        before.push_back(Transcript(s));
    }

    using wug::SlotBit;
    struct SMark {
        int page;
        int day;
        int period;
    };
    struct SCase {
        const char* what;
        int level;
        std::vector<std::pair<std::string, wug::WeekMask>> blocked;
        std::vector<std::vector<SMark>> marks; // per drawing, in drawing order
    };
    const std::vector<SCase> cases {
        {"level 0 switches the rule off", 0, {{"T2", SlotBit(2, 2) | SlotBit(3, 5)}},
         {{}, {}, {}, {}, {}}},
        {"blocked only where they teach", 1,
         {{"T2", SlotBit(1, 1) | SlotBit(5, 7)}, {"T1", SlotBit(1, 1) | SlotBit(1, 2)}},
         {{}, {}, {}, {}, {}}},
        // T2 teaches 初一 at 星期一 第一节: his 初二 page leaves that cell
        // empty and unmarked. T9 has no record, T5 no lesson.
        {"blocked free periods", 1,
         {{"T2", SlotBit(1, 1) | SlotBit(2, 2) | SlotBit(3, 5)}, {"T9", SlotBit(5, 1)}, {"T5", SlotBit(1, 3)}},
         {{{1, 2, 2}, {1, 3, 5}, {3, 5, 1}},
          {{1, 2, 2}, {1, 3, 5}, {3, 5, 1}},
          {{1, 2, 2}, {1, 3, 5}},
          {{1, 2, 2}, {1, 3, 5}},
          {}}},
    };
    for (const SCase& c : cases) {
        STeacherTimeContent content;
        content.level = c.level;
        for (const auto& [id, mask] : c.blocked)
            content.teachers.push_back({id, mask});
        folder.Write("JSSJYS.txt", CTeacherTimeFile::Format(content));
        course = std::make_unique<CCourse>(dialog, clock);
        TeacherSchool();
        ASSERT_TRUE(dialog.Silent()) << c.what;
        for (std::size_t d = 0; d < drawings.size(); ++d) {
            Surface s;
            drawings[d].second(s);
            EXPECT_EQ(s.SaveDepth(), 0);
            const std::vector<std::string> after = Transcript(s);
            // The drawing of today, untouched, then the marks of each page
            // in one saved colour, and then the surface is given back.
            const std::string what = std::string(c.what) + ", " + drawings[d].first;
            ASSERT_FALSE(before[d].empty());
            ASSERT_EQ(before[d].back(), "Restore");
            const std::vector<std::string> today(before[d].begin(), before[d].end() - 1);
            ASSERT_GE(after.size(), before[d].size()) << what;
            EXPECT_EQ(after.back(), "Restore") << what;
            const auto marksBegin = after.begin() + static_cast<std::ptrdiff_t>(today.size());
            EXPECT_EQ(std::vector<std::string>(after.begin(), marksBegin), today) << what;
            std::vector<std::string> expected;
            int page = 0;
            for (const SMark& m : c.marks[d]) {
                if (m.page != page) {
                    if (page != 0)
                        expected.push_back("Restore");
                    expected.insert(expected.end(), {"Save", "TextColour"});
                    page = m.page;
                }
                expected.push_back(MarkLine(m.page, m.day, m.period));
            }
            if (page != 0)
                expected.push_back("Restore");
            EXPECT_EQ(std::vector<std::string>(marksBegin, after.end() - 1), expected) << what;
        }
    }
}

// --- the adjustment page ---

class CourseAdjustDrawTest : public CourseDrawTest {
protected:
    CourseAdjustDrawTest()
    {
        Lesson(1, 1, 1, 1, "T2", "数学");
        Lesson(1, 1, 1, 2, "T1", "语文");
        Lesson(1, 1, 3, 5, "T9", "音乐"); // no teacher record: no second line
        Mark(1, 1, 1, 1);
        Mark(1, 1, 3, 5);
        Mark(1, 1, 4, 4); // a free candidate
    }

    // The selection of cell (1, 1) of page 1, 10 inside its lines.
    const SRect selection {891 + 10, 600 + 10, 1188 - 10, 750 - 10};
};

TEST_F(CourseAdjustDrawTest, CandidatesInBlueItalicsAndNamesOnLineTwo)
{
    int pageCount = 0;
    ASSERT_TRUE(course->DrawAdjustPage(surface, 1, 1, selection, W, H, pageCount, 1));
    EXPECT_EQ(pageCount, 1);
    EXPECT_TRUE(TextAt(surface, 1365, 275, "( 初一(1))", kCaptionFont));

    // Two-character texts at 60: (297 - 144) / 2 = 76 right of the column
    // line; line 1 20 below the row line, line 2 60 further.
    const int x1 = 594 + 297 + 76;
    EXPECT_TRUE(TextAt(surface, x1, 600 + 20, "数学", kCandidateFont, &kBlue));
    EXPECT_TRUE(TextAt(surface, x1, 600 + 80, "李雷", kCandidateFont, &kBlue));
    EXPECT_TRUE(TextAt(surface, x1, 750 + 20, "语文", kAdjustFont, &kBlack));
    EXPECT_TRUE(TextAt(surface, x1, 750 + 80, "王芳", kAdjustFont, &kBlack));
    EXPECT_TRUE(TextAt(surface, 594 + 891 + 76, 1350 + 20, "音乐", kCandidateFont, &kBlue));
    EXPECT_TRUE(TextAt(surface, 594 + 1188 + 76, 1050 + 20, "自习", kCandidateFont, &kBlue));
    EXPECT_TRUE(TextAt(surface, 594 + 1485 + 76, 1650 + 20, "自习", kAdjustFont, &kBlack));

    // Every cell has line 1; lines 2 only for 李雷 and 王芳.
    const auto italic = TextsIn(surface, kCandidateFont);
    const auto plain = TextsIn(surface, kAdjustFont);
    EXPECT_EQ(italic.size(), 4u);
    EXPECT_EQ(plain.size(), 33u);
    for (const auto& t : italic)
        EXPECT_EQ(t.colour, kBlue);
    for (const auto& t : plain)
        EXPECT_EQ(t.colour, kBlack);
}

TEST_F(CourseAdjustDrawTest, SelectionIsDrawnLastByExclusiveOr)
{
    int pageCount = 0;
    for (int round = 0; round < 2; ++round) {
        surface.Clear();
        ASSERT_TRUE(course->DrawAdjustPage(surface, 1, 1, selection, W, H, pageCount, 1));
        ASSERT_EQ(surface.xorRectangles.size(), 1u) << round;
        const auto& highlight = surface.xorRectangles[0];
        EXPECT_EQ(highlight.rect, selection);
        EXPECT_EQ(highlight.penWidth, 10);
        EXPECT_EQ(highlight.pen, (SRgb {0, 255, 0}));
        EXPECT_EQ(highlight.brush, (SRgb {0, 0, 55}));
        // What the XOR leaves readable: the paper light, the text dark.
        for (const int channel : {highlight.brush.red, highlight.brush.green, highlight.brush.blue}) {
            EXPECT_GE(255 ^ channel, 190);
            EXPECT_LE(channel, 64);
        }
        EXPECT_EQ(surface.calls.back().kind, Surface::EKind::Xor);
        // The fonts are given back before the highlight.
        EXPECT_EQ(surface.calls[surface.calls.size() - 2].kind, Surface::EKind::Restore);
    }
    // No selection, no highlight: the page alone.
    for (const SRect& none : {SRect::NoSelection(), SRect::Empty()}) {
        surface.Clear();
        ASSERT_TRUE(course->DrawAdjustPage(surface, 1, 1, none, W, H, pageCount, 1));
        EXPECT_TRUE(surface.xorRectangles.empty());
        EXPECT_EQ(surface.TextsOf("课程表").size(), 1u);
    }
}

TEST_F(CourseAdjustDrawTest, AdjustPageOfAMissingClassOrOnPageTwo)
{
    int pageCount = 4;
    EXPECT_FALSE(course->DrawAdjustPage(surface, 1, 2, selection, W, H, pageCount, 1));
    EXPECT_EQ(pageCount, 4);
    EXPECT_TRUE(surface.NothingDrawn());

    ASSERT_TRUE(course->DrawAdjustPage(surface, 1, 1, selection, W, H, pageCount, 2));
    EXPECT_EQ(pageCount, 2);
    EXPECT_TRUE(TextAt(surface, 594 + 297 + 76, 2100 + 600 + 20, "数学", kCandidateFont, &kBlue));
}

TEST_F(CourseAdjustDrawTest, OneAdjustCell)
{
    struct SCase {
        int day;
        int period;
        std::vector<std::string> lines;
        SFont font;
        SRgb colour;
    };
    const std::vector<SCase> cases {
        {1, 1, {"数学", "李雷"}, kCandidateFont, kBlue},
        {1, 2, {"语文", "王芳"}, kAdjustFont, kBlack},
        {4, 4, {"自习"}, kCandidateFont, kBlue},
        {5, 7, {"自习"}, kAdjustFont, kBlack},
    };
    for (const auto& c : cases) {
        surface.Clear();
        int pageCount = 0;
        ASSERT_TRUE(course->DrawAdjustCell(surface, 1, 1, c.day, c.period, W, H, pageCount, 3));
        EXPECT_EQ(pageCount, 3);
        ASSERT_EQ(surface.texts.size(), c.lines.size()) << c.day << "," << c.period;
        const int top = RowTop(2 * 2100 + 450, c.period);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(TextAt(surface, 594 + 297 * c.day + 76, top + 20 + 60 * static_cast<int>(i),
                               c.lines[i], c.font, &c.colour));
        EXPECT_TRUE(surface.lines.empty());
        EXPECT_TRUE(surface.xorRectangles.empty());
    }

    struct SBad {
        int classNo;
        int day;
        int period;
    };
    const std::vector<SBad> bad {{2, 1, 1}, {1, 0, 1}, {1, 6, 1}, {1, 1, 0}, {1, 1, 8}};
    for (const auto& b : bad) {
        surface.Clear();
        int pageCount = 5;
        EXPECT_FALSE(course->DrawAdjustCell(surface, 1, b.classNo, b.day, b.period, W, H,
                                            pageCount, 1));
        EXPECT_EQ(pageCount, 5);
        EXPECT_TRUE(surface.NothingDrawn());
    }
}

namespace {

// The padlock of a fixed lesson: its body and its shackle in the top
// right corner of the cell, as transcript lines.
std::vector<std::string> LockLines(int page, int day, int period)
{
    const int right = 594 + 297 * (day + 1) - 18;
    const int left = right - 40;
    const int top = RowTop((page - 1) * 2100 + 450, period) + 18;
    auto at = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
    return {"Save", "Pen",
            "Polyline" + at(left, top + 24) + at(right, top + 24) + at(right, top + 54)
                + at(left, top + 54) + at(left, top + 24),
            "Polyline" + at(left + 8, top + 24) + at(left + 8, top + 8) + at(left + 16, top)
                + at(right - 16, top) + at(right - 8, top + 8) + at(right - 8, top + 24),
            "Restore"};
}

} // namespace

TEST_F(CourseAdjustDrawTest, FixedLessonsCarryAPadlockAndNothingElseChanges)
{
    auto drawPage = [&] {
        Surface s;
        int pageCount = 0;
        EXPECT_TRUE(course->DrawAdjustPage(s, 1, 1, selection, W, H, pageCount, 1));
        EXPECT_EQ(s.SaveDepth(), 0);
        return s;
    };
    // Without GDKC.txt the page is today's, with no pen of a padlock.
    const Surface plain = drawPage();
    const std::vector<std::string> before = Transcript(plain);
    for (const auto& polyline : plain.polylines)
        EXPECT_NE(polyline.pen.colour, (SRgb {192, 0, 0}));

    // 初一(1) 星期一第一节 and 星期三第五节 fixed; 初一(2) 星期一第二节 is
    // another class's cell.
    folder.Write("GDKC.txt", "<gdkc>\n"
                             "\t初一\t1\t1\t1\t数学\tT2\t\n"
                             "\t初一\t1\t3\t5\t音乐\tT9\t\n"
                             "\t初一\t2\t1\t2\t语文\tT1\t\n"
                             "</gdkc>\n");
    course = std::make_unique<CCourse>(dialog, clock);
    ASSERT_TRUE(dialog.Silent());
    Lesson(1, 1, 1, 1, "T2", "数学");
    Lesson(1, 1, 1, 2, "T1", "语文");
    Lesson(1, 1, 3, 5, "T9", "音乐");
    Mark(1, 1, 1, 1);
    Mark(1, 1, 3, 5);
    Mark(1, 1, 4, 4);
    const Surface locked = drawPage();
    const std::vector<std::string> after = Transcript(locked);
    const std::vector<std::string> first = LockLines(1, 1, 1);
    const std::vector<std::string> second = LockLines(1, 3, 5);
    // The padlocks are all that was added, each within its cell's drawing.
    std::vector<std::string> rest;
    int found = 0;
    for (std::size_t i = 0; i < after.size();) {
        bool lock = false;
        for (const auto* mark : {&first, &second})
            if (i + mark->size() <= after.size()
                && std::equal(mark->begin(), mark->end(), after.begin() + static_cast<std::ptrdiff_t>(i))) {
                i += mark->size();
                ++found;
                lock = true;
                break;
            }
        if (!lock)
            rest.push_back(after[i++]);
    }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(rest, before);
    int red = 0;
    for (const auto& polyline : locked.polylines)
        if (polyline.pen == (Surface::SPen {4, {192, 0, 0}}))
            ++red;
    EXPECT_EQ(red, 4);

    // A single cell: the padlock only on the fixed one.
    for (const auto& [day, period, fixed] : {std::tuple {1, 1, true}, std::tuple {1, 2, false}}) {
        Surface s;
        int pageCount = 0;
        ASSERT_TRUE(course->DrawAdjustCell(s, 1, 1, day, period, W, H, pageCount, 1));
        const std::vector<std::string> cell = Transcript(s);
        const std::vector<std::string> mark = LockLines(1, day, period);
        const bool has = cell.size() > mark.size()
            && std::equal(mark.begin(), mark.end(),
                          cell.end() - 1 - static_cast<std::ptrdiff_t>(mark.size()));
        EXPECT_EQ(has, fixed) << day << "," << period;
        EXPECT_EQ(s.polylines.size(), fixed ? 2u : 0u);
    }
}

// --- the surface is given back ---

TEST_F(CourseDrawTest, EveryDrawingGivesTheSurfaceBack)
{
    TeacherSchool();
    Mark(1, 1, 1, 1);
    const SRect selection {901, 610, 1178, 740};
    int n = 0;
    const std::vector<std::pair<std::string, std::function<void()>>> drawings {
        {"frame", [&] { CCourse::DrawPageFrame(surface, "x", W, H, 1); }},
        {"class", [&] { course->DrawClassPage(surface, 1, 1, W, H, n, 1); }},
        {"all classes", [&] { course->DrawAllClassPages(surface, W, H, n); }},
        {"grade classes", [&] { course->DrawGradeClassPages(surface, 1, W, H, n); }},
        {"all teachers", [&] { course->DrawAllTeacherPages(surface, W, H, n); }},
        {"grade teachers", [&] { course->DrawGradeTeacherPages(surface, 1, W, H, n); }},
        {"teacher", [&] { course->DrawTeacherPage(surface, "T1", W, H, n); }},
        {"adjust", [&] { course->DrawAdjustPage(surface, 1, 1, selection, W, H, n, 1); }},
        {"adjust cell", [&] { course->DrawAdjustCell(surface, 1, 1, 1, 1, W, H, n, 1); }},
    };
    for (const auto& [name, draw] : drawings) {
        surface.Clear();
        surface.SelectFont({"Caller", 33, 700, true});
        surface.SelectPen(3, {9, 9, 9});
        surface.SetTextColour({4, 5, 6});
        const Surface::SState before = surface.State();
        draw();
        EXPECT_FALSE(surface.NothingDrawn()) << name;
        EXPECT_EQ(surface.State(), before) << name;
        EXPECT_EQ(surface.SaveDepth(), 0) << name;
    }
}

// --- the cell under a point ---

TEST(CourseHitTest, CellsEdgesAndTheMiddayBand)
{
    struct SCase {
        int x;
        int y;
        bool hit;
        int day;
        int period;
        SRect cell;
    };
    // Lesson area of page 1: x 891 to 2376, y 600 to 1800; band 1200 to 1350.
    const std::vector<SCase> cases {
        {891, 600, true, 1, 1, {891, 600, 1188, 750}},        // the top-left corner belongs
        {1187, 749, true, 1, 1, {891, 600, 1188, 750}},
        {1188, 750, true, 2, 2, {1188, 750, 1485, 900}},      // right and bottom edges do not
        {2375, 1799, true, 5, 7, {2079, 1650, 2376, 1800}},
        {1500, 1199, true, 3, 4, {1485, 1050, 1782, 1200}},
        {1500, 1200, false, 0, 0, {}},                        // the midday band
        {1500, 1349, false, 0, 0, {}},
        {1500, 1350, true, 3, 5, {1485, 1350, 1782, 1500}},   // period 5 in row 6
        {890, 700, false, 0, 0, {}},                          // period heads
        {2376, 700, false, 0, 0, {}},
        {1000, 599, false, 0, 0, {}},                         // day heads
        {1000, 1800, false, 0, 0, {}},
        {1000, -700, false, 0, 0, {}},
        {-1000, 700, false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        int day = -1, period = -1;
        SRect cell {-1, -1, -1, -1};
        EXPECT_EQ(CCourse::HitTestCell(c.x, c.y, day, period, cell), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(day, c.day) << c.x << "," << c.y;
            EXPECT_EQ(period, c.period) << c.x << "," << c.y;
            EXPECT_EQ(cell, c.cell) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(day, -1);
            EXPECT_EQ(period, -1);
            EXPECT_EQ(cell, (SRect {-1, -1, -1, -1}));
        }
    }
}

TEST(CourseHitTest, FindsTheCellEveryTextIsWrittenIn)
{
    // The hit test and the page agree: a cell's text lies in that cell's
    // rectangle, and the rectangle lies between the page's grid lines.
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            CRecordingSurface surface;
            CCourse::DrawCellLine(surface, day, period, "语文", W, H, 1, 60, 1);
            const auto& text = surface.texts.at(0);
            int d = 0, p = 0;
            SRect cell;
            ASSERT_TRUE(CCourse::HitTestCell(text.x, text.y, d, p, cell));
            EXPECT_EQ(d, day);
            EXPECT_EQ(p, period);
            EXPECT_EQ(cell.left, 594 + 297 * day);
            EXPECT_EQ(cell.top, RowTop(450, period));
            EXPECT_EQ(cell.right - cell.left, 297);
            EXPECT_EQ(cell.bottom - cell.top, 150);
        }
}

TEST(CourseDrawNumeral, OneToTen)
{
    const std::vector<std::string> numerals {"一", "二", "三", "四", "五",
                                             "六", "七", "八", "九", "十"};
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(CCourse::ChineseNumeral(n), numerals[static_cast<std::size_t>(n - 1)]) << n;
    for (int n : {0, 11, -1, 100})
        EXPECT_EQ(CCourse::ChineseNumeral(n), "一") << n;
}

} // namespace
