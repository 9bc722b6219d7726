/*
 * Checks the changes of one date and the two kinds of page drawn from them: a notice for each
 * covering teacher and a board for the whole school. Cover records go into CDatedChanges, which
 * picks and sorts those of a date, and the pages draw the result on a recording surface instead of
 * a printer. The tests then look up the recorded texts and lines by content and position. Pages
 * lie one below the other on that surface, so a text's y gives both its page and its row.
 */
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"
#include "support/RecordingSurface.h"
#include "timetable/CoverBoardPage.h"
#include "timetable/CoverNoticePage.h"
#include "timetable/DatedChanges.h"
#include "timetable/PageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int W = 2970;
constexpr int H = 2100;

// A bad date is reported without stopping the test, since ADD_FAILURE is not fatal, and the date
// is returned as Parse left it.
SSchoolDate Date(const char* text)
{
    SSchoolDate date;
    if (!SSchoolDate::Parse(text, date))
        ADD_FAILURE() << "bad date " << text;
    return date;
}

// The period comes before grade and class. Without otherDate the record's other half keeps its
// defaults and otherPeriod is ignored.
SCoverRecord Record(const char* date, int period, int grade, int classNo, const char* subject,
                    const char* teacher, const char* cover, ECoverKind kind,
                    const char* otherDate = nullptr, int otherPeriod = 0)
{
    SCoverRecord record;
    record.date = Date(date);
    record.period = period;
    record.grade = grade;
    record.classNo = classNo;
    record.subject = subject;
    record.teacherId = teacher;
    record.coverId = cover;
    record.kind = kind;
    if (otherDate) {
        record.otherDate = Date(otherDate);
        record.otherPeriod = otherPeriod;
    }
    return record;
}

std::string NameOf(const std::string& id)
{
    static const std::map<std::string, std::string> names {
        {"017", "王芳"}, {"023", "李雷"}, {"031", "张伟"}, {"040", "赵敏"}};
    const auto found = names.find(id);
    // An id without a name comes back unchanged, so it would show up as a number in a compared
    // row.
    return found == names.end() ? id : found->second;
}

// The page a text stands on.
int PageOf(const CRecordingSurface::SText& text)
{
    // Integer division: y 2099 is on page 1 and y 2100 on page 2.
    return text.y / H + 1;
}

// The one text equal to `text` on `page`; fails the test when there is
// not exactly one.
CRecordingSurface::SText OneText(const CRecordingSurface& surface, const std::string& text,
                                 int page = 1)
{
    std::vector<CRecordingSurface::SText> found;
    for (const auto& t : surface.TextsOf(text))
        if (PageOf(t) == page)
            found.push_back(t);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The test goes on, so the next line must cope with an empty result.
    EXPECT_EQ(found.size(), 1u) << text << " on page " << page;
    return found.empty() ? CRecordingSurface::SText {0, 0, "", {}, {}} : found.front();
}

// The texts of the table row whose first column reads `first` on `page`.
std::vector<std::string> RowTexts(const CRecordingSurface& surface, const CRecordingSurface::SText& first)
{
    // Points into surface.texts, so nothing may be drawn while the row is gathered. Texts belong
    // to one row when their y is exactly equal, and as y runs on over the pages, rows of different
    // pages never mix.
    std::vector<const CRecordingSurface::SText*> row;
    for (const auto& t : surface.texts)
        if (t.y == first.y)
            row.push_back(&t);
    // Left to right, so that the result follows the columns and not the order of drawing.
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::vector<std::string> texts;
    for (const auto* t : row)
        texts.push_back(t->text);
    return texts;
}

class CoverPagesTest : public ::testing::Test {
protected:
    // Monday's four records stand in the period order 3, 1, 5, 2, which lets the tests see that
    // the changes are sorted. The fifth is Tuesday's and must stay off Monday's pages.
    std::vector<SCoverRecord> records {
        Record("2027-03-08", 3, 2, 4, "数学", "017", "023", ECoverKind::Substitute),
        Record("2027-03-08", 1, 2, 4, "语文", "017", "023", ECoverKind::Substitute),
        Record("2027-03-08", 5, 2, 4, "英语", "031", "017", ECoverKind::Exchange, "2027-03-10", 2),
        Record("2027-03-08", 2, 1, 2, "语文", "017", "", ECoverKind::SelfStudy),
        Record("2027-03-09", 1, 1, 2, "语文", "017", "040", ECoverKind::Substitute),
    };
    CRecordingSurface surface;
};

TEST_F(CoverPagesTest, DatedChangesOfADateByPeriodWithBothHalvesOfAnExchange)
{
    const CDatedChanges monday(records, Date("2027-03-08"));
    ASSERT_EQ(monday.All().size(), 4u);
    std::vector<int> periods;
    for (const SDatedChange& change : monday.All())
        periods.push_back(change.period);
    EXPECT_EQ(periods, (std::vector<int> {1, 2, 3, 5}));
    EXPECT_EQ(monday.All()[1].teacherId, "") << "自习 is taught by no one";
    // Teachers come in the order of their first change, each once: 023 covers periods 1 and 3, 017
    // comes in period 5, and the self-study of period 2 adds no one.
    EXPECT_EQ(monday.Teachers(), (std::vector<std::string> {"023", "017"}));

    // The exchange's other lesson falls on Wednesday: 031 takes 017's period 2.
    const CDatedChanges wednesday(records, Date("2027-03-10"));
    ASSERT_EQ(wednesday.All().size(), 1u);
    const SDatedChange& other = wednesday.All().front();
    EXPECT_EQ(other.period, 2);
    // The owner is the teacher the timetable gives the lesson to, here the record's coverId,
    // because the far half of an exchange turns the two roles round.
    EXPECT_EQ(other.ownerId, "017");
    EXPECT_EQ(other.teacherId, "031");
    EXPECT_EQ(other.kind, ECoverKind::Exchange);
}

TEST_F(CoverPagesTest, NoticePerCoveringTeacherWithLessonsAndSignature)
{
    const CDatedChanges changes(records, Date("2027-03-08"));
    // One page for each covering teacher, 023 and then 017.
    const int pages = CCoverNoticePage::Draw(surface, "四二中学", changes, NameOf, W, H);
    EXPECT_EQ(pages, 2);
    // Every saved drawing state must have been restored by the time the page is done.
    EXPECT_EQ(surface.SaveDepth(), 0);

    // Page 1: 李雷, who covers periods 1 and 3 of 初二(4)班.
    OneText(surface, "代课通知单", 1);
    OneText(surface, "学校: 四二中学", 1);
    OneText(surface, "日期: 2027年3月8日 星期一", 1);
    OneText(surface, "李雷 老师: 请按下表上课。", 1);
    const auto first = OneText(surface, "第1节", 1);
    const auto third = OneText(surface, "第3节", 1);
    EXPECT_LT(first.y, third.y) << "lessons in period order";
    EXPECT_EQ(RowTexts(surface, first),
              (std::vector<std::string> {"第1节", "初二(4)班", "语文", "王芳", "代课"}));
    EXPECT_EQ(RowTexts(surface, third),
              (std::vector<std::string> {"第3节", "初二(4)班", "数学", "王芳", "代课"}));
    EXPECT_TRUE(surface.TextsOf("第2节").empty()) << "self-study is on no one's notice";

    // The signature below the lessons, with a line to sign on to its right.
    const auto sign = OneText(surface, "签名:", 1);
    EXPECT_GT(sign.y, third.y);
    // Accepts a level line that starts right of the word, lies less than 100 units below its y and
    // is at least 500 long, so the exact layout may shift a little without failing the test.
    const bool lineBeside = std::any_of(surface.lines.begin(), surface.lines.end(), [&](const auto& l) {
        return l.y1 == l.y2 && l.x1 > sign.x && l.y1 > sign.y && l.y1 < sign.y + 100 && l.x2 - l.x1 >= 500;
    });
    EXPECT_TRUE(lineBeside);

    // Page 2: 王芳 comes to period 5 by the exchange with 张伟.
    OneText(surface, "王芳 老师: 请按下表上课。", 2);
    const auto fifth = OneText(surface, "第5节", 2);
    // An exchange row has a sixth text that tells what the other teacher takes in return, here 031
    // on Wednesday in period 2.
    EXPECT_EQ(RowTexts(surface, fifth),
              (std::vector<std::string> {"第5节", "初二(4)班", "英语", "张伟", "调课",
                                         "与 王芳 对调: 张伟 改上 3月10日 第2节"}));
    OneText(surface, "签名:", 2);
}

TEST_F(CoverPagesTest, NoticeOfATeacherWithoutChangesDrawsNothing)
{
    const CDatedChanges changes(records, Date("2027-03-08"));
    // 040 does cover a lesson, but on Tuesday, so on Monday's changes DrawOne returns false and
    // leaves the surface untouched.
    EXPECT_FALSE(CCoverNoticePage::DrawOne(surface, "四二中学", changes, "040", NameOf, W, H, 1));
    EXPECT_TRUE(surface.NothingDrawn());
    const CDatedChanges quiet(records, Date("2027-03-11"));
    EXPECT_EQ(CCoverNoticePage::Draw(surface, "四二中学", quiet, NameOf, W, H), 0);
    EXPECT_TRUE(surface.NothingDrawn());
}

TEST_F(CoverPagesTest, BoardListsTheChangesByPeriodAndTheAbsentTeachers)
{
    SAbsence away;
    away.from = Date("2027-03-08");
    away.to = Date("2027-03-09");
    away.teacherId = "017";
    away.periods = {1, 2, 3, 4, 5, 6, 7};
    away.reason = "病假";
    const CDatedChanges changes(records, Date("2027-03-08"));
    const int pages = CCoverBoardPage::Draw(surface, "四二中学", changes, {away}, NameOf, W, H);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(surface.SaveDepth(), 0);
    OneText(surface, "当日调代课一览");
    OneText(surface, "2027年3月8日 星期一");

    std::vector<int> rowsY;
    for (const char* period : {"第1节", "第2节", "第3节", "第5节"})
        rowsY.push_back(OneText(surface, period).y);
    EXPECT_TRUE(std::is_sorted(rowsY.begin(), rowsY.end()));
    // Where the notices leave a self-study out, the board lists it, with a dash in the column of
    // the covering teacher.
    EXPECT_EQ(RowTexts(surface, OneText(surface, "第2节")),
              (std::vector<std::string> {"第2节", "初一(2)班", "语文", "王芳", "-", "自习"}));
    EXPECT_EQ(RowTexts(surface, OneText(surface, "第3节")),
              (std::vector<std::string> {"第3节", "初二(4)班", "数学", "王芳", "李雷", "代课"}));

    const auto title = OneText(surface, "请假教师");
    EXPECT_GT(title.y, rowsY.back());
    const auto name = surface.TextsOf("王芳");
    // 王芳 also stands in the table of changes as the owner of lessons, so the search takes the
    // first one below the title of the absences.
    const auto absentRow = std::find_if(name.begin(), name.end(), [&](const auto& t) { return t.y > title.y; });
    ASSERT_NE(absentRow, name.end());
    // The periods 1 to 7 are drawn together as a range.
    EXPECT_EQ(RowTexts(surface, *absentRow),
              (std::vector<std::string> {"王芳", "2027-03-08 至 2027-03-09", "1-7", "病假"}));
}

TEST_F(CoverPagesTest, BoardRunsOnToMorePagesAndFitsEachPage)
{
    std::vector<SCoverRecord> many;
    // Thirty changes, one for each class, spread over periods 1 to 7: class 1 falls in period 2,
    // class 7 in period 1, class 30 in period 3.
    for (int classNo = 1; classNo <= 30; ++classNo)
        many.push_back(Record("2027-03-08", 1 + classNo % 7, 3, classNo, "数学", "017", "023",
                              ECoverKind::Substitute));
    std::vector<SAbsence> absences(3);
    for (auto& absence : absences) {
        absence.from = absence.to = Date("2027-03-08");
        absence.teacherId = "017";
        absence.periods = {1, 2};
        absence.reason = "公出";
    }
    const CDatedChanges changes(many, Date("2027-03-08"));
    const int pages = CCoverBoardPage::Draw(surface, "四二中学", changes, absences, NameOf, W, H);
    // PageCount works from the number of changes and absences alone and must agree with what Draw
    // really uses.
    EXPECT_EQ(pages, CCoverBoardPage::PageCount(30, 3, H));
    EXPECT_GE(pages, 3);
    OneText(surface, "当日调代课一览", 1);
    OneText(surface, "当日调代课一览(续)", 2);
    // Every class once, every text inside the page it stands on, clear of the foot.
    int classRows = 0;
    for (const auto& t : surface.texts) {
        // The remainder is the height within the text's own page; the lowest 200 units have to
        // stay free of text.
        EXPECT_LT(t.y % H, H - 200) << t.text;
        if (t.text.find("初三(") == 0)
            ++classRows;
    }
    EXPECT_EQ(classRows, 30);
    EXPECT_EQ(surface.TextsOf("公出").size(), 3u);
    // One is taken off so that a line on the bottom edge counts to the page above: y 2100 gives
    // 2099 / 2100 = 0, the first page.
    for (const auto& line : surface.lines)
        EXPECT_EQ((line.y1 - 1) / H, (line.y2 - 1) / H) << "a line across two pages";
}

TEST_F(CoverPagesTest, BoardOfADayWithoutChangesSaysSo)
{
    const CDatedChanges changes(records, Date("2027-03-11"));
    // The board still takes one page when there is nothing to list, while the notices for such a
    // date take none.
    EXPECT_EQ(CCoverBoardPage::Draw(surface, "四二中学", changes, {}, NameOf, W, H), 1);
    OneText(surface, "这天没有调课和代课。");
    EXPECT_TRUE(surface.TextsOf("请假教师").empty());
}

} // namespace
