#include "foundation/DamageAnswers.h"

#include "foundation/Messages.h"

CDamageAnswers::CDamageAnswers(IUserDialog& shown)
    : m_shown(shown)
{
}

void CDamageAnswers::Forget()
{
    m_bRemembering = false;
    m_Answers.clear();
}

void CDamageAnswers::Report(const std::string& text)
{
    m_shown.Report(text);
}

void CDamageAnswers::Inform(const std::string& text)
{
    m_shown.Inform(text);
}

EDamageAnswer CDamageAnswers::AskDamaged(const std::string& text)
{
    if (!m_bRemembering)
        return m_shown.AskDamaged(text);
    // A question that names no file is kept by its whole text.
    std::string file = wug::msg::DamagedFilePath(text);
    if (file.empty())
        file = text;
    const auto given = m_Answers.find(file);
    if (given != m_Answers.end())
        return given->second;
    const EDamageAnswer answer = m_shown.AskDamaged(text);
    if (answer != EDamageAnswer::Retry)
        m_Answers.emplace(file, answer);
    return answer;
}

bool CDamageAnswers::AskYesNo(const std::string& text)
{
    return m_shown.AskYesNo(text);
}

bool CDamageAnswers::AskYesNoDefaultNo(const std::string& text)
{
    return m_shown.AskYesNoDefaultNo(text);
}

bool CDamageAnswers::AskYesNoLosing(const std::string& text)
{
    return m_shown.AskYesNoLosing(text);
}
