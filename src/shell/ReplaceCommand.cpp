#include "ReplaceCommand.h"

#include "HoldingCommand.h"

#include <QString>

#include <utility>

CReplaceCommand::CReplaceCommand(CCourse& course, const SLessonCell& in, const SLessonCell& out, Notice before,
                                 Outcome after, CAdjustSave::Guard guard)
    : m_course(course)
    , m_In(in)
    , m_Out(out)
    , m_Before(std::move(before))
    , m_After(std::move(after))
    , m_Guard(std::move(guard))
{
    setText(QStringLiteral("放回 ") + CHoldingCommand::Describe(course, in) + QStringLiteral(", 暂放 ")
            + CHoldingCommand::Describe(course, out));
}

bool CReplaceCommand::Change(bool back)
{
    const SLessonCell& leaving = back ? m_In : m_Out;
    const SLessonCell& coming = back ? m_Out : m_In;
    if (!CHoldingCommand::Change(m_course, leaving, false))
        return false;
    if (CHoldingCommand::Change(m_course, coming, true))
        return true;
    CHoldingCommand::Change(m_course, leaving, true);
    return false;
}

void CReplaceCommand::Swap(bool back)
{
    if (m_Before)
        m_Before(m_In);
    bool saved = false;
    if (Change(back)) {
        saved = CAdjustSave::SaveOrTakeBack(m_course, m_Guard, [this, back] { Change(!back); });
        if (!saved)
            setObsolete(true);
    } else {
        setObsolete(true);
    }
    if (m_After)
        m_After(m_In, m_Out, back, saved);
}
