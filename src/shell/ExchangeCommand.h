#pragma once

#include "AdjustSave.h"

#include <QUndoCommand>

#include <functional>

class CCourse;

// One manual exchange of two lessons of a class, on any two cells of its
// week, on the undo stack. Doing and undoing are both the swap of the two
// cells and a save of the timetable file (CAdjustSave). A swap that is not
// saved is taken back at once, and the command makes itself obsolete (the
// stack drops it).
class CExchangeCommand : public QUndoCommand {
public:
    struct SCells {
        int grade = 0;
        int classNo = 0;
        int day1 = 0;
        int period1 = 0;
        int day2 = 0;
        int period2 = 0;
    };
    // Called before each swap with the cells about to change (the view
    // shows their class) and after it with whether the save went through.
    using Notice = std::function<void(const SCells& cells, bool undo)>;
    using Outcome = std::function<void(const SCells& cells, bool undo, bool saved)>;
    using Guard = CAdjustSave::Guard;

    CExchangeCommand(CCourse& course, const SCells& cells, Notice before, Outcome after,
                     Guard guard = {});

    void redo() override;
    void undo() override;

    const SCells& Cells() const { return m_Cells; }
    // "交换 初一(1) 星期一第二节↔星期三第三节"
    static QString Describe(const CCourse& course, const SCells& cells);

private:
    void Swap(bool undo);

    CCourse& m_course;
    SCells m_Cells;
    Notice m_Before;
    Outcome m_After;
    Guard m_Guard;
};
