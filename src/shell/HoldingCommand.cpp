#include "HoldingCommand.h"

#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/MoveJudge.h"

#include <string>
#include <utility>

CHoldingCommand::CHoldingCommand(CCourse& course, const SLessonCell& lesson, Notice before, Outcome after,
                                 CAdjustSave::Guard guard)
    : m_course(course)
    , m_Lesson(lesson)
    , m_Before(std::move(before))
    , m_After(std::move(after))
    , m_Guard(std::move(guard))
{
}

bool CHoldingCommand::Change(CCourse& course, const SLessonCell& lesson, bool in)
{
    CCourse_Element* element = nullptr;
    if (!wug::IsSlot(lesson.day, lesson.period) || !course.FindTimetable(lesson.grade, lesson.classNo, element))
        return false;
    SCourseCell& cell = element->Cell(lesson.day, lesson.period);
    if (in ? !(cell.TeacherId.empty() && cell.Subject.empty())
           : !(cell.TeacherId == lesson.teacherId && cell.Subject == lesson.subject))
        return false;
    cell.TeacherId = in ? lesson.teacherId : std::string();
    cell.Subject = in ? lesson.subject : std::string();
    return true;
}

QString CHoldingCommand::Describe(const CCourse& course, const SLessonCell& lesson)
{
    return QString::fromStdString(CMoveJudge::CellWords(lesson.day, lesson.period) + "的" + lesson.subject + "("
                                  + CMoveJudge::TeacherWords(course, lesson.teacherId) + ")");
}

void CHoldingCommand::Put(bool in)
{
    if (m_Before)
        m_Before(m_Lesson);
    bool saved = false;
    if (Change(m_course, m_Lesson, in)) {
        saved = CAdjustSave::SaveOrTakeBack(m_course, m_Guard, [this, in] { Change(m_course, m_Lesson, !in); });
        if (!saved)
            setObsolete(true);
    } else {
        setObsolete(true);
    }
    if (m_After)
        m_After(m_Lesson, in, saved);
}
