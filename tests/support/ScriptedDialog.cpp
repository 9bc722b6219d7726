#include "support/ScriptedDialog.h"

void CScriptedDialog::Report(const std::string& text)
{
    m_reports.push_back(text);
}

void CScriptedDialog::Inform(const std::string& text)
{
    m_informs.push_back(text);
}

EDamageAnswer CScriptedDialog::AskDamaged(const std::string& text)
{
    m_damagedQuestions.push_back(text);
    if (m_damagedAnswers.empty())
        return EDamageAnswer::Abort;
    const EDamageAnswer answer = m_damagedAnswers.front();
    m_damagedAnswers.pop_front();
    return answer;
}

bool CScriptedDialog::AskYesNoDefaultNo(const std::string& text)
{
    m_defaultNoQuestions.push_back(text);
    return AskYesNo(text);
}

bool CScriptedDialog::AskYesNoLosing(const std::string& text)
{
    m_losingQuestions.push_back(text);
    return AskYesNoDefaultNo(text);
}

bool CScriptedDialog::AskYesNo(const std::string& text)
{
    m_yesNoQuestions.push_back(text);
    if (m_yesNoAnswers.empty())
        return false;
    const bool answer = m_yesNoAnswers.front();
    m_yesNoAnswers.pop_front();
    return answer;
}

bool CScriptedDialog::Silent() const
{
    return m_reports.empty() && m_informs.empty() && m_damagedQuestions.empty() && m_yesNoQuestions.empty();
}

void CScriptedDialog::Clear()
{
    m_reports.clear();
    m_informs.clear();
    m_damagedQuestions.clear();
    m_yesNoQuestions.clear();
    m_defaultNoQuestions.clear();
    m_losingQuestions.clear();
    m_damagedAnswers.clear();
    m_yesNoAnswers.clear();
}
