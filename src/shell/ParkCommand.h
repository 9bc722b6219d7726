#pragma once

#include "HoldingCommand.h"

// A lesson taken out of its cell into the holding area (暂放区); undone,
// it goes back into the cell.
class CParkCommand : public CHoldingCommand {
public:
    CParkCommand(CCourse& course, const SLessonCell& lesson, Notice before, Outcome after,
                 CAdjustSave::Guard guard = {});

    void redo() override { Put(false); }
    void undo() override { Put(true); }
};
