// The holding area: the lessons the assignments give a class that its
// timetable does not hold, by subject and teacher.
#include "CourseTestSupport.h"

#include "schooldata/Techer_Course.h"
#include "timetable/HoldingArea.h"
#include "timetable/LessonTally.h"

namespace {

using namespace course_test;

class HoldingAreaTest : public CourseTest {
protected:
    HoldingAreaTest()
    {
        school.assignments = {{"T2", "李雷", 1, 1, "数学", 2},
                              {"T1", "王芳", 1, 1, "英语", 1},
                              {"T3", "张伟", 1, 1, "数学", 1},
                              {"T1", "王芳", 1, 2, "英语", 1}};
    }
};

TEST_F(HoldingAreaTest, WhatTheAssignmentsGiveAndTheTimetableLacks)
{
    auto course = Build();
    const CTecher_Course assignments(dialog, clock);
    ASSERT_TRUE(assignments.IsValid());
    // Nothing placed: everything waits, in the order of the assignments.
    EXPECT_EQ(CHoldingArea::Of(*course, assignments, 1, 1),
              (std::vector<SHeldLesson> {{"T2", "数学", 2}, {"T1", "英语", 1}, {"T3", "数学", 1}}));
    EXPECT_EQ(CHoldingArea::Words(*course, {"T2", "数学", 2}), "数学 李雷 ×2");
    EXPECT_EQ(CHoldingArea::Words(*course, {"T1", "英语", 1}), "英语 王芳");

    // Placed by subject and teacher: 张伟's 数学 does not stand for 李雷's.
    course->SetLesson(1, 1, 1, 1, "T2", "数学");
    course->SetLesson(1, 1, 2, 1, "T3", "数学");
    course->SetLesson(1, 1, 3, 1, "T1", "英语");
    EXPECT_EQ(CHoldingArea::Of(*course, assignments, 1, 1), (std::vector<SHeldLesson> {{"T2", "数学", 1}}));
    EXPECT_EQ(SLessonTally::Of(*course, assignments).IncompleteNote(), "课程表不完整: 还有2节课未排");

    // Taken out by hand, a lesson waits; put back, it does not.
    course->SetLesson(1, 1, 3, 1, "", "");
    EXPECT_EQ(CHoldingArea::Of(*course, assignments, 1, 1),
              (std::vector<SHeldLesson> {{"T2", "数学", 1}, {"T1", "英语", 1}}));
    course->SetLesson(1, 1, 4, 2, "T1", "英语");
    course->SetLesson(1, 1, 5, 3, "T2", "数学");
    EXPECT_EQ(CHoldingArea::Of(*course, assignments, 1, 1), std::vector<SHeldLesson> {});
    // Another class's lessons are its own.
    EXPECT_EQ(CHoldingArea::Of(*course, assignments, 1, 2), (std::vector<SHeldLesson> {{"T1", "英语", 1}}));
    EXPECT_EQ(CHoldingArea::Of(*course, assignments, 2, 1), std::vector<SHeldLesson> {});
}

} // namespace
