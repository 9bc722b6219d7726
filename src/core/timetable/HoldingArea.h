#pragma once

#include <string>
#include <vector>

class CCourse;
class CTecher_Course;

// The holding area (暂放区) of the adjustment: the lessons the teaching
// assignments give a class that its timetable does not hold. A lesson
// taken out of its cell by hand waits there until it is put back into a
// cell; so do the lessons a run could not place. Nothing but the
// timetable and the assignments keeps it: the timetable saved with lessons
// in the holding area is an incomplete one (SLessonTally), and the holding
// area is the same when the school is opened again.
struct SHeldLesson {
    std::string teacherId;
    std::string subject;
    int count = 0; // lessons of it waiting, one or more

    bool operator==(const SHeldLesson&) const = default;
};

class CHoldingArea {
public:
    // The class's lessons waiting, by subject and teacher in the order of
    // the assignments.
    static std::vector<SHeldLesson> Of(const CCourse& course, const CTecher_Course& assignments, int grade,
                                       int classNo);
    // "数学 王芳", with "×2" after it for two lessons or more.
    static std::string Words(const CCourse& course, const SHeldLesson& lesson);
};
