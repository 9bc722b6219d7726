// A date's lessons: the weekday of COURSE.txt the calendar gives it, the
// changes of the records applied (代课, 自习, 调课 across dates), a record
// whose lesson changed kept and flagged; the week pages' cells.
#include "core/engine/CoverTestSupport.h"

#include "timetable/CoverDay.h"
#include "timetable/DatedTimetable.h"

namespace {

using namespace cover_test;

// Each test calls Build() first, then sets the calendar entries or records it needs. Day
// dereferences both course and calendar, so it must come last.
class CoverDayTest : public CoverTest {
protected:
    CoverDayTest()
    {
        // 初一(1): Monday 1 数学 T1, 2 语文 T2; Wednesday 3 英语 T3.
        lessons = {{1, 1, 1, 1, "T1", "数学"}, {1, 1, 1, 2, "T2", "语文"}, {1, 1, 3, 3, "T3", "英语"}};
    }

    // Works the date out afresh from the records and calendar as they stand at the call, so two
    // calls give two independent days.
    CCoverDay Day(const char* date) const { return CCoverDay(*course, *calendar, records, D(date)); }
};

TEST_F(CoverDayTest, DatesRunTheirWeekdayAndWeekendsAndHolidaysHaveNoSchool)
{
    Build();
    // Without these entries 2027-03-10, a Wednesday, would run day 3 and 2027-03-13, a Saturday,
    // would run none.
    calendar->SetEntries({SHoliday {D("2027-03-10"), D("2027-03-10"), 0},
                          SMakeUpDay {D("2027-03-13"), 1, 0}});
    struct SCase {
        const char* date;
        int day;
    } const cases[] = {
        {"2027-03-08", 1}, // Monday
        {"2027-03-09", 2},
        {"2027-03-10", 0}, // a holiday
        {"2027-03-12", 5},
        {"2027-03-13", 1}, // a Saturday made up as Monday
        {"2027-03-14", 0}, // Sunday
    };
    for (const SCase& c : cases) {
        const CCoverDay day = Day(c.date);
        EXPECT_EQ(day.TimetableDay(), c.day) << c.date;
        EXPECT_EQ(day.IsSchoolDay(), c.day != 0) << c.date;
        // Holds for 2027-03-08 and for the made-up Saturday, so the Saturday must carry Monday's
        // lessons and not just its day number.
        if (c.day == 1) {
            const int index = day.ClassIndex(1, 1);
            EXPECT_EQ(day.Cell(index, 1).teacherId, "T1") << c.date;
            EXPECT_EQ(day.Cell(index, 2).subject, "语文") << c.date;
        }
    }
    // A day without school can still be asked for a cell and answers with one that has no lesson.
    EXPECT_FALSE(Day("2027-03-14").Cell(0, 1).HasLesson());
}

TEST_F(CoverDayTest, SubstituteAndSelfStudyChangeTheirCells)
{
    Build();
    // The arguments run date, period, grade, class. The second record has an empty cover id
    // because no one takes a self-study period.
    records = {Cover(kMonday, 1, 1, 1, "数学", "T1", "T4"),
               Cover(kMonday, 2, 1, 1, "语文", "T2", "", ECoverKind::SelfStudy)};
    const CCoverDay day = Day(kMonday);
    const int c = day.ClassIndex(1, 1);
    EXPECT_EQ(day.Cell(c, 1).teacherId, "T4");
    EXPECT_EQ(day.Cell(c, 1).subject, "数学");
    // The cell keeps the teacher of the timetable next to the one who now comes, so T1 can still
    // be read after T4 takes over.
    EXPECT_EQ(day.Cell(c, 1).timetabledTeacher, "T1");
    EXPECT_EQ(day.Cell(c, 1).mark, ECoverMark::Substitute);
    // The index into records of the change applied here; 0 is the substitution.
    EXPECT_EQ(day.Cell(c, 1).record, 0);
    EXPECT_EQ(day.Cell(c, 2).teacherId, "");
    EXPECT_EQ(day.Cell(c, 2).subject, "语文");
    EXPECT_EQ(day.Cell(c, 2).mark, ECoverMark::SelfStudy);
    // BusyIn answers with the index of the class the teacher is in that period, or -1 when the
    // teacher is free.
    EXPECT_EQ(day.BusyIn("T4", 1), c);
    EXPECT_EQ(day.BusyIn("T1", 1), -1);
    EXPECT_EQ(day.LessonCount("T4"), 1);
    EXPECT_EQ(day.LessonCount("T1"), 0);
    // LessonCount follows the changes while TimetabledCount does not: T1 gave away the one Monday
    // lesson and so counts 0 in the first, 1 in the second.
    EXPECT_EQ(day.TimetabledCount("T1"), 1);
    EXPECT_TRUE(day.StaleRecords().empty());
}

TEST_F(CoverDayTest, AnExchangeTradesTheTwoLessonsAcrossDates)
{
    Build();
    // T1's 数学 of Monday 1 and T3's 英语 of Wednesday 3 trade places.
    records = {Cover(kMonday, 1, 1, 1, "数学", "T1", "T3", ECoverKind::Exchange, "2027-03-10", 3)};
    const CCoverDay monday = Day(kMonday);
    // The one record is filed under Monday, yet it must also be found when Wednesday, its other
    // date, is built.
    const CCoverDay wednesday = Day("2027-03-10");
    const int c = monday.ClassIndex(1, 1);
    EXPECT_EQ(monday.Cell(c, 1).teacherId, "T3");
    // The subject moves with its teacher, unlike a substitution, where T4 would go on teaching 数学.
    EXPECT_EQ(monday.Cell(c, 1).subject, "英语");
    EXPECT_EQ(monday.Cell(c, 1).mark, ECoverMark::Exchange);
    EXPECT_EQ(wednesday.Cell(c, 3).teacherId, "T1");
    EXPECT_EQ(wednesday.Cell(c, 3).subject, "数学");
    EXPECT_EQ(wednesday.Cell(c, 3).mark, ECoverMark::Exchange);
    EXPECT_TRUE(monday.StaleRecords().empty());
    EXPECT_TRUE(wednesday.StaleRecords().empty());
    // Another week's Monday is untouched.
    EXPECT_EQ(Day("2027-03-15").Cell(c, 1).teacherId, "T1");
}

TEST_F(CoverDayTest, ARecordWhoseLessonChangedIsKeptAndFlagged)
{
    Build();
    // The timetable gives Monday 1 to T1's 数学; the record thinks 英语 of T5.
    records = {Cover(kMonday, 1, 1, 1, "英语", "T5", "T4"),
               Cover(kMonday, 1, 1, 1, "数学", "T1", "T3", ECoverKind::Exchange, "2027-03-10", 4)};
    const CCoverDay day = Day(kMonday);
    // Record 0 names the wrong subject and teacher. Record 1 is right about Monday but points at
    // Wednesday period 4, while T3's lesson is in period 3, so one wrong half is enough to make an
    // exchange stale.
    EXPECT_EQ(day.StaleRecords(), (std::vector<int> {0, 1}));
    const SDatedCell& cell = day.Cell(day.ClassIndex(1, 1), 1);
    EXPECT_TRUE(cell.stale);
    EXPECT_EQ(cell.teacherId, "T4"); // never dropped
    EXPECT_EQ(cell.mark, ECoverMark::Substitute);
    EXPECT_STREQ(CCoverDay::kStale, "课表已改");
}

TEST_F(CoverDayTest, TheWeekPagesMarkTheChangedCells)
{
    Build();
    calendar->SetEntries({SHoliday {D("2027-03-12"), D("2027-03-12"), 0}});
    records = {Cover(kMonday, 1, 1, 1, "数学", "T1", "T4"),
               Cover(kMonday, 2, 1, 1, "语文", "T2", "T3", ECoverKind::Exchange, "2027-03-10", 3)};
    const CDatedTimetable dated(*course, *calendar, records);
    // days counts from Monday as 0, while cells is indexed by the period itself, so
    // days[2].cells[3] is Wednesday period 3.
    const SDatedWeek week = dated.ClassWeek(1, 1, D("2027-03-11")); // a Thursday: the same week
    EXPECT_EQ(week.days[0].date, D(kMonday));
    EXPECT_EQ(week.days[0].cells[1].teacherId, "T4");
    EXPECT_EQ(week.days[0].cells[1].mark, ECoverMark::Substitute);
    EXPECT_EQ(week.days[0].cells[2].mark, ECoverMark::Exchange);
    EXPECT_EQ(week.days[0].cells[2].subject, "英语");
    // The far half of the exchange: T2 goes to Wednesday 3 in return for T3's 英语 on Monday 2.
    EXPECT_EQ(week.days[2].cells[3].teacherId, "T2");
    EXPECT_EQ(week.days[2].cells[3].mark, ECoverMark::Exchange);
    EXPECT_FALSE(week.days[4].IsSchoolDay()); // the holiday
    EXPECT_FALSE(week.days[5].IsSchoolDay());
    EXPECT_TRUE(week.days[1].IsSchoolDay());

    const SDatedWeek t4 = dated.TeacherWeek("T4", D(kMonday));
    EXPECT_EQ(t4.days[0].cells[1].subject, "数学");
    // A teacher's week spans classes, so its cells must say which class the lesson is for.
    EXPECT_EQ(t4.days[0].cells[1].grade, 1);
    EXPECT_EQ(t4.days[0].cells[1].classNo, 1);
    EXPECT_EQ(t4.days[0].cells[1].mark, ECoverMark::Substitute);
    const SDatedWeek t1 = dated.TeacherWeek("T1", D(kMonday));
    EXPECT_FALSE(t1.days[0].cells[1].HasLesson()); // given away
    EXPECT_EQ(std::string(CCoverDay::MarkWords(ECoverMark::Substitute)), "代");
    EXPECT_EQ(std::string(CCoverDay::MarkWords(ECoverMark::Exchange)), "调");
    EXPECT_EQ(std::string(CCoverDay::MarkWords(ECoverMark::SelfStudy)), "自习");
}

} // namespace
