/*
 * Counts each fixed lesson against its assignment before writing it to the grid, and stops at the
 * first refusal; what was already counted or placed stays, so the caller must give up the run.
 */
#include "engine/FixedLessonPlacement.h"

#include "constraints/FixedLessons.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"

const SFixedLesson* PlaceFixedLessons(CCourse& course, CTecher_Course& assignments)
{
    for (const SFixedLesson& lesson : course.FixedLessons().Lessons())
        if (!assignments.AddLesson(lesson.teacherId, lesson.grade, lesson.classNo, lesson.subject)
            || !course.SetLesson(lesson.grade, lesson.classNo, lesson.day, lesson.period, lesson.teacherId,
                                 lesson.subject))
            return &lesson;
    return nullptr;
}
