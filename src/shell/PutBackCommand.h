#pragma once

#include "HoldingCommand.h"

// A lesson of the holding area (暂放区) put into a free cell of its class;
// undone, it goes back to the holding area.
class CPutBackCommand : public CHoldingCommand {
public:
    CPutBackCommand(CCourse& course, const SLessonCell& lesson, Notice before, Outcome after,
                    CAdjustSave::Guard guard = {});

    void redo() override { Put(true); }
    void undo() override { Put(false); }
};
