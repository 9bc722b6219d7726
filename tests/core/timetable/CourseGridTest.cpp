#include "CourseTestSupport.h"

#include <functional>
#include <tuple>

namespace {

using namespace course_test;

class CourseGridTest : public CourseTest {};

TEST_F(CourseGridTest, ConstructionReadsTheTimetableAndStartsCountersAtZero)
{
    const std::string free = "\t#\t#\t#\t#\t#\t#\t#\t\n";
    auto course = Build("<course>\n<2#1>\n\tT1#数学\t#\t#\t#\t#\t#\t#\t\n" + free + free + free + free
                        + "</2#1>\n</course>\n");
    EXPECT_TRUE(dialog.Silent());
    EXPECT_TRUE(course->IsValid());
    ASSERT_EQ(course->GetCount(), 1);
    std::string teacher, subject;
    EXPECT_TRUE(course->GetLesson(2, 1, 1, 1, teacher, subject));
    EXPECT_EQ(teacher + "/" + subject, "T1/数学");
    EXPECT_EQ(course->GetRandomCounter(), 0);
    EXPECT_EQ(course->GetBestDepth(), 0);
    EXPECT_EQ(course->GetPath(), folder.PathOf("COURSE.txt"));
}

TEST_F(CourseGridTest, FindTimetableKeepsToTheClassCounts)
{
    school.classes = {2, 1, 0, 0, 0, 3};
    auto course = Build();
    CCourse_Element* element = nullptr;
    EXPECT_FALSE(course->FindTimetable(1, 1, element)); // no timetable yet
    for (const auto& [g, c] : {std::pair {1, 1}, {1, 2}, {2, 1}, {6, 3}})
        ASSERT_TRUE(course->SetLesson(g, c, 1, 1, "T1", "数学"));

    const std::tuple<int, int, bool> cases[] = {
        {1, 1, true}, {1, 2, true}, {2, 1, true}, {6, 3, true},
        {0, 1, false}, {7, 1, false}, {-1, 1, false}, // grade outside 1..6
        {1, 0, false}, {1, 3, false}, {2, 2, false},  // class outside the grade's count
        {3, 1, false}, {6, 4, false}};
    for (const auto& [g, c, found] : cases) {
        element = nullptr;
        EXPECT_EQ(course->FindTimetable(g, c, element), found) << g << "#" << c;
        if (found) {
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->m_nGradeNo, g);
            EXPECT_EQ(element->m_nClassNo, c);
        }
    }
}

TEST_F(CourseGridTest, SetLessonOutsideTheWeekFailsAndAddsNothing)
{
    auto course = Build();
    for (const auto& [day, period] : {std::pair {0, 1}, {6, 1}, {-1, 3}, {1, 0}, {1, 8}, {5, 9}}) {
        EXPECT_FALSE(course->SetLesson(1, 1, day, period, "T1", "数学")) << day << "," << period;
        EXPECT_EQ(course->GetCount(), 0);
    }
    std::string teacher = "keep", subject = "keep";
    EXPECT_FALSE(course->GetLesson(1, 1, 6, 1, teacher, subject));
    EXPECT_EQ(teacher + subject, "keepkeep");
}

TEST_F(CourseGridTest, SetLessonAppendsNewClassesInOrderAndChangesExistingOnes)
{
    auto course = Build();
    ASSERT_TRUE(course->SetLesson(2, 1, 1, 1, "T1", "数学"));
    ASSERT_TRUE(course->SetLesson(1, 2, 5, 7, "T2", "英语"));
    ASSERT_TRUE(course->SetLesson(1, 1, 3, 4, "T3", "体育"));
    ASSERT_EQ(course->GetCount(), 3);
    Timetable(*course, 1, 2).Cell(5, 7).Mark = 1;
    ASSERT_TRUE(course->SetLesson(1, 2, 5, 7, "T3", "音乐"));
    ASSERT_EQ(course->GetCount(), 3);

    const std::pair<int, int> order[] = {{2, 1}, {1, 2}, {1, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(course->GetTimetableAt(i)->m_nGradeNo, order[i].first);
        EXPECT_EQ(course->GetTimetableAt(i)->m_nClassNo, order[i].second);
    }
    const SCourseCell& changed = Timetable(*course, 1, 2).Cell(5, 7);
    EXPECT_EQ(changed.TeacherId, "T3");
    EXPECT_EQ(changed.Subject, "音乐");
    EXPECT_EQ(changed.Mark, 1); // the mark is not the lesson's business
    // Every other cell of a new timetable is free.
    int occupied = 0;
    for (const auto& cell : Snapshot(*course, false))
        occupied += cell.back() != '#';
    EXPECT_EQ(occupied, 3);
}

TEST_F(CourseGridTest, CellsOfAClassOutsideTheCountsGoIntoOneTimetable)
{
    auto course = Build();
    ASSERT_TRUE(course->SetLesson(1, 1, 1, 1, "T1", "数学"));
    ASSERT_TRUE(course->SetLesson(1, 9, 1, 1, "T2", "英语"));
    ASSERT_TRUE(course->SetLesson(1, 9, 2, 3, "T3", "体育"));
    ASSERT_TRUE(course->SetLesson(7, 1, 4, 4, "T3", "音乐"));
    ASSERT_TRUE(course->SetLesson(1, 9, 5, 7, "T1", "语文"));
    ASSERT_EQ(course->GetCount(), 3);
    const CCourse_Element* outside = course->GetTimetableAt(1);
    EXPECT_EQ(outside->m_nGradeNo, 1);
    EXPECT_EQ(outside->m_nClassNo, 9);
    EXPECT_EQ(outside->Cell(1, 1).Subject, "英语");
    EXPECT_EQ(outside->Cell(2, 3).Subject, "体育");
    EXPECT_EQ(outside->Cell(5, 7).Subject, "语文");
    EXPECT_EQ(course->GetTimetableAt(2)->m_nGradeNo, 7);
    // The class is still unknown to the lookups.
    CCourse_Element* element = nullptr;
    EXPECT_FALSE(course->FindTimetable(1, 9, element));
    std::string teacher, subject;
    EXPECT_FALSE(course->GetLesson(1, 9, 1, 1, teacher, subject));
}

TEST_F(CourseGridTest, GetLessonSucceedsOnlyWithTeacherAndSubject)
{
    auto course = Build();
    ASSERT_TRUE(course->SetLesson(1, 1, 1, 1, "T1", "数学"));
    ASSERT_TRUE(course->SetLesson(1, 1, 1, 2, "T1", ""));
    ASSERT_TRUE(course->SetLesson(1, 1, 1, 3, "", "自习"));
    struct Case { int period; bool ok; const char* teacher; const char* subject; };
    for (const Case c : {Case {1, true, "T1", "数学"}, Case {2, false, "T1", ""},
                         Case {3, false, "", "自习"}, Case {4, false, "", ""}}) {
        std::string teacher = "x", subject = "x";
        EXPECT_EQ(course->GetLesson(1, 1, 1, c.period, teacher, subject), c.ok) << c.period;
        EXPECT_EQ(teacher, c.teacher) << c.period;
        EXPECT_EQ(subject, c.subject) << c.period;
    }
    std::string teacher = "x", subject = "x";
    EXPECT_FALSE(course->GetLesson(1, 2, 1, 1, teacher, subject)); // no timetable
    EXPECT_FALSE(course->GetLesson(1, 1, 1, 0, teacher, subject));
    EXPECT_EQ(teacher + subject, "xx");
}

TEST_F(CourseGridTest, CountTeacherDayCountsEveryClassAndGives99ForABadDay)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    course->SetLesson(1, 1, 1, 7, "T1", "数学");
    course->SetLesson(1, 2, 1, 3, "T1", "英语");
    course->SetLesson(2, 1, 1, 4, "T2", "英语");
    course->SetLesson(2, 1, 2, 1, "T1", "数学");
    const std::tuple<int, bool, int> cases[] = {
        {1, true, 3}, {2, true, 1}, {3, true, 0}, {0, false, 99}, {6, false, 99}, {-2, false, 99}};
    for (const auto& [day, ok, expected] : cases) {
        int count = -1;
        EXPECT_EQ(course->CountTeacherDay("T1", day, count), ok) << day;
        EXPECT_EQ(count, expected) << day;
    }
    int count = -1;
    EXPECT_TRUE(course->CountTeacherDay("T", 1, count)); // whole numbers only
    EXPECT_EQ(count, 0);
}

TEST_F(CourseGridTest, SubjectCountsAtASlot)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "体育");
    course->SetLesson(1, 2, 1, 1, "T2", "体育");
    course->SetLesson(2, 1, 1, 1, "T3", "体育");
    course->SetLesson(2, 1, 1, 2, "T3", "音乐");
    course->SetLesson(1, 1, 1, 2, "T1", "音乐");
    course->SetLesson(1, 2, 1, 2, "T2", "体育 "); // not the same text
    auto pe = [&](int d, int p, int& n) { return course->CountPEAt(d, p, n); };
    auto pe1 = [&](int d, int p, int& n) { return course->CountGradePEAt(1, d, p, n); };
    auto pe2 = [&](int d, int p, int& n) { return course->CountGradePEAt(2, d, p, n); };
    auto pe3 = [&](int d, int p, int& n) { return course->CountGradePEAt(3, d, p, n); };
    auto music = [&](int d, int p, int& n) { return course->CountMusicAt(d, p, n); };
    struct Case { std::function<bool(int, int, int&)> count; int day, period, expected; };
    const Case cases[] = {{pe, 1, 1, 3}, {pe1, 1, 1, 2}, {pe2, 1, 1, 1}, {pe3, 1, 1, 0},
                          {pe, 1, 2, 0}, {music, 1, 2, 2}, {music, 1, 1, 0}, {pe, 5, 7, 0}};
    for (const auto& c : cases) {
        int n = -1;
        EXPECT_TRUE(c.count(c.day, c.period, n));
        EXPECT_EQ(n, c.expected) << c.day << "," << c.period;
    }
    const std::function<bool(int, int, int&)> counts[] = {pe, pe1, music};
    for (const auto& count : counts)
        for (const auto& [day, period] : {std::pair {0, 1}, {6, 1}, {1, 0}, {1, 8}}) {
            int n = 42;
            EXPECT_FALSE(count(day, period, n)) << day << "," << period;
            EXPECT_EQ(n, 42);
        }
}

TEST_F(CourseGridTest, BestCopyIsTakenOnlyWhenDeeperAndPutBackOnlyOverShallowerStates)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    course->SetLesson(2, 1, 3, 3, "T2", "英语");
    const auto atTwelve = Snapshot(*course);
    ASSERT_TRUE(course->BackupBest(12));
    EXPECT_EQ(course->GetBestDepth(), 12);

    course->SetLesson(1, 1, 1, 1, "T3", "体育");
    course->SetLesson(1, 2, 2, 2, "T3", "音乐");
    const auto later = Snapshot(*course);
    ASSERT_TRUE(course->BackupBest(10)); // not deeper: the copy of depth 12 stays
    ASSERT_TRUE(course->BackupBest(12));
    EXPECT_EQ(course->GetBestDepth(), 12);

    ASSERT_TRUE(course->RestoreBest(12)); // the copy is not deeper: nothing happens
    EXPECT_EQ(Snapshot(*course), later);
    ASSERT_TRUE(course->RestoreBest(11));
    EXPECT_EQ(Snapshot(*course), atTwelve);
    course->SetLesson(1, 1, 5, 5, "T2", "英语");
    ASSERT_TRUE(course->RestoreBest(0)); // the copy itself is kept for later
    EXPECT_EQ(Snapshot(*course), atTwelve);

    course->SetLesson(1, 1, 5, 5, "T2", "英语");
    const auto deeper = Snapshot(*course);
    ASSERT_TRUE(course->BackupBest(13));
    EXPECT_EQ(course->GetBestDepth(), 13);
    course->DeleteAll();
    ASSERT_TRUE(course->RestoreBest(1));
    EXPECT_EQ(Snapshot(*course), deeper);
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(CourseGridTest, BestCopyCarriesNoMarks)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    course->SetLesson(1, 2, 2, 2, "T2", "英语");
    const auto unmarked = Snapshot(*course);
    Timetable(*course, 1, 1).Cell(1, 1).Mark = 1;
    Timetable(*course, 1, 1).Cell(4, 6).Mark = 1;
    Timetable(*course, 1, 2).Cell(2, 2).Mark = 1;
    ASSERT_TRUE(course->BackupBest(5));
    course->DeleteAll();
    ASSERT_TRUE(course->RestoreBest(4));
    EXPECT_EQ(Snapshot(*course), unmarked);
}

TEST_F(CourseGridTest, ClearBestKeepsTheDepth)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    ASSERT_TRUE(course->BackupBest(5));
    course->ClearBest();
    EXPECT_EQ(course->GetBestDepth(), 5);
    ASSERT_TRUE(course->BackupBest(5)); // still not deeper: no new copy
    ASSERT_TRUE(course->RestoreBest(4)); // puts back the empty copy
    EXPECT_EQ(course->GetCount(), 0);
}

TEST_F(CourseGridTest, ClearMarksClearsOneClass)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    course->SetLesson(1, 2, 1, 1, "T2", "英语");
    for (const auto& [g, c] : {std::pair {1, 1}, {1, 2}})
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period)
                Timetable(*course, g, c).Cell(day, period).Mark = 1;
    ASSERT_TRUE(course->ClearMarks(1, 1));
    int marked11 = 0, marked12 = 0;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            marked11 += Timetable(*course, 1, 1).Cell(day, period).Mark;
            marked12 += Timetable(*course, 1, 2).Cell(day, period).Mark;
        }
    EXPECT_EQ(marked11, 0);
    EXPECT_EQ(marked12, 35);
    EXPECT_FALSE(course->ClearMarks(2, 1)); // no timetable
    EXPECT_FALSE(course->ClearMarks(1, 3)); // no such class
}

} // namespace
