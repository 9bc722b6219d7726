#pragma once

#include "AdjustSave.h"
#include "LessonCell.h"

#include <QUndoCommand>

#include <functional>

class CCourse;

// A lesson moved between its cell and the holding area (暂放区), on the
// undo stack: taken out of the cell (the cell becomes free) or put into it
// (the cell must be free), and saved at once (CAdjustSave); the timetable
// saved with a lesson in the holding area is an incomplete one. A change
// that cannot be made (the cell is not as the command left it) or is not
// saved is taken back, and the command makes itself obsolete.
class CHoldingCommand : public QUndoCommand {
public:
    // Called before each change with the lesson (the view shows its class)
    // and after it with whether it was saved; `in`: the lesson went into
    // its cell.
    using Notice = std::function<void(const SLessonCell& lesson)>;
    using Outcome = std::function<void(const SLessonCell& lesson, bool in, bool saved)>;

    const SLessonCell& Lesson() const { return m_Lesson; }
    // "星期一第一节的数学(王芳)"
    static QString Describe(const CCourse& course, const SLessonCell& lesson);
    // The lesson into its cell, which must be free (`in`), or out of it,
    // which must hold it; false, nothing changed, otherwise.
    static bool Change(CCourse& course, const SLessonCell& lesson, bool in);

protected:
    CHoldingCommand(CCourse& course, const SLessonCell& lesson, Notice before, Outcome after,
                    CAdjustSave::Guard guard);
    // Puts the lesson into its cell (`in`) or takes it out, and saves.
    void Put(bool in);

private:
    CCourse& m_course;
    SLessonCell m_Lesson;
    Notice m_Before;
    Outcome m_After;
    CAdjustSave::Guard m_Guard;
};
