#pragma once

#include <string>

class CCourse;
class CTecher_Course;
class IClock;
class IUserDialog;

// How much of the week the timetable holds: the lessons the teaching
// assignments give the classes of the class counts, and how many of them
// the timetable has placed (by class and subject, so that a subject placed
// too often does not make up for one missing). What the view's status
// bar, wug-cli show and the exports tell of an incomplete timetable, and
// what the save question of an unfinished run counts (CSaveQuestion).
struct SLessonTally {
    int assigned = 0;
    int placed = 0;

    int Unplaced() const { return assigned - placed; }
    bool Complete() const { return placed >= assigned; }

    static SLessonTally Of(const CCourse& course, const CTecher_Course& assignments);

    // "课程表不完整: 还有N节课未排"; empty when the timetable is complete.
    std::string IncompleteNote() const;
    // The note of the course against the teaching assignments as JSRKWH.txt
    // holds them now (read through `dialog`); empty when the timetable
    // holds every lesson or the assignments cannot be read.
    static std::string NoteOf(const CCourse& course, IUserDialog& dialog, IClock& clock);
};
