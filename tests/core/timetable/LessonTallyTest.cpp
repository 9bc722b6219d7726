#include "CourseTestSupport.h"

#include "schooldata/Techer_Course.h"
#include "timetable/LessonTally.h"
#include "timetable/SaveQuestion.h"

namespace {

using namespace course_test;

// The lessons assigned to the classes that exist, against those placed,
// class by class and subject by subject.
TEST_F(CourseTest, LessonTallyCountsWhatIsAssignedAndPlaced)
{
    school.assignments = {{"T1", "王芳", 1, 1, "语文", 6}, {"T2", "李雷", 1, 1, "数学", 5},
                          {"T2", "李雷", 1, 2, "数学", 2}, {"T3", "张伟", 1, 2, "数学", 3},
                          {"T3", "张伟", 2, 1, "英语", 4},
                          {"T3", "张伟", 2, 2, "英语", 4}}; // 初二 has one class only
    auto course = Build();
    const CTecher_Course assignments(dialog, clock);
    ASSERT_TRUE(assignments.IsValid());

    SLessonTally tally = SLessonTally::Of(*course, assignments);
    EXPECT_EQ(tally.assigned, 6 + 5 + 5 + 4);
    EXPECT_EQ(tally.placed, 0);
    EXPECT_EQ(tally.IncompleteNote(), "课程表不完整: 还有20节课未排");
    EXPECT_EQ(CSaveQuestion(false, &tally, 0, 0).Text(), "排课未完成(已排0/20节), 是否存盘");

    // 初一(1): one 语文 too many, which does not make up for the 数学
    // missing; 初一(2): its five 数学 of two teachers.
    for (int period = 1; period <= 7; ++period)
        course->SetLesson(1, 1, 1, period, "T1", "语文");
    for (int day = 2; day <= 5; ++day)
        course->SetLesson(1, 1, day, 1, "T2", "数学");
    for (int period = 1; period <= 5; ++period)
        course->SetLesson(1, 2, 2, period, period <= 2 ? "T2" : "T3", "数学");
    course->SetLesson(1, 2, 3, 1, "T2", "音乐"); // not assigned: not counted
    tally = SLessonTally::Of(*course, assignments);
    EXPECT_EQ(tally.placed, 6 + 4 + 5);
    EXPECT_EQ(tally.Unplaced(), 5);
    EXPECT_EQ(tally.IncompleteNote(), "课程表不完整: 还有5节课未排");

    for (int day = 2; day <= 5; ++day)
        course->SetLesson(2, 1, day, 7, "T3", "英语");
    course->SetLesson(1, 1, 5, 2, "T2", "数学");
    tally = SLessonTally::Of(*course, assignments);
    EXPECT_TRUE(tally.Complete());
    EXPECT_EQ(tally.Unplaced(), 0);
    EXPECT_EQ(tally.IncompleteNote(), "");
    EXPECT_EQ(CSaveQuestion(true, &tally, 20, 0).Text(), "是否存盘");
}

} // namespace
