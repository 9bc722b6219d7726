#include "PutBackCommand.h"

#include "timetable/Course.h"

#include <QString>

#include <utility>

CPutBackCommand::CPutBackCommand(CCourse& course, const SLessonCell& lesson, Notice before, Outcome after,
                                 CAdjustSave::Guard guard)
    : CHoldingCommand(course, lesson, std::move(before), std::move(after), std::move(guard))
{
    setText(QStringLiteral("放回 ") + Describe(course, lesson));
}
