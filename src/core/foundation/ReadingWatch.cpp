/*
 * Wraps another dialog, held by reference and so required to outlive this object, and returns its
 * answers unchanged while adding to a list that nothing here clears.
 */
#include "foundation/ReadingWatch.h"

CReadingWatch::CReadingWatch(IUserDialog& shown)
    : m_shown(shown)
{
}

void CReadingWatch::Report(const std::string& text)
{
    m_Problems.push_back(text);
    m_shown.Report(text);
}

void CReadingWatch::Inform(const std::string& text)
{
    m_shown.Inform(text);
}

EDamageAnswer CReadingWatch::AskDamaged(const std::string& text)
{
    // Asked before anything is noted, since the answer decides whether the text is kept and with
    // which ending.
    const EDamageAnswer answer = m_shown.AskDamaged(text);
    if (answer == EDamageAnswer::Abort)
        m_Problems.push_back(text + " (终止)");
    else if (answer == EDamageAnswer::Ignore)
        m_Problems.push_back(text + " (忽略)");
    return answer;
}

bool CReadingWatch::AskYesNo(const std::string& text)
{
    return m_shown.AskYesNo(text);
}

bool CReadingWatch::AskYesNoDefaultNo(const std::string& text)
{
    return m_shown.AskYesNoDefaultNo(text);
}

bool CReadingWatch::AskYesNoLosing(const std::string& text)
{
    return m_shown.AskYesNoLosing(text);
}
