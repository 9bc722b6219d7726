#pragma once

#include "AdjustSave.h"
#include "LessonCell.h"

#include <QUndoCommand>

#include <functional>

class CCourse;

// A lesson of the holding area (暂放区) put into a cell that holds a
// lesson, which goes to the holding area in its place: one step on the
// undo stack, one save (CAdjustSave); undone, the two go back. A change
// that cannot be made (the cell is not as the command left it) or is not
// saved is taken back whole, and the command makes itself obsolete.
class CReplaceCommand : public QUndoCommand {
public:
    // Called before each change with the lesson put in (the view shows
    // its class) and after it with whether it was saved; `undo`: the two
    // went back.
    using Notice = std::function<void(const SLessonCell& in)>;
    using Outcome = std::function<void(const SLessonCell& in, const SLessonCell& out, bool undo, bool saved)>;

    // `in`: the waiting lesson and the cell it goes into; `out`: the
    // lesson of that cell now.
    CReplaceCommand(CCourse& course, const SLessonCell& in, const SLessonCell& out, Notice before,
                    Outcome after, CAdjustSave::Guard guard = {});

    void redo() override { Swap(false); }
    void undo() override { Swap(true); }

private:
    // The cell's lesson out and the waiting one in, or (`back`) the other
    // way round.
    bool Change(bool back);
    void Swap(bool back);

    CCourse& m_course;
    SLessonCell m_In;
    SLessonCell m_Out;
    Notice m_Before;
    Outcome m_After;
    CAdjustSave::Guard m_Guard;
};
