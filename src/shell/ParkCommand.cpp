#include "ParkCommand.h"

#include "timetable/Course.h"

#include <QString>

#include <utility>

CParkCommand::CParkCommand(CCourse& course, const SLessonCell& lesson, Notice before, Outcome after,
                           CAdjustSave::Guard guard)
    : CHoldingCommand(course, lesson, std::move(before), std::move(after), std::move(guard))
{
    setText(QStringLiteral("暂放 ") + Describe(course, lesson));
}
