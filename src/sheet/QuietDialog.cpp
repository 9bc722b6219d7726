#include "QuietDialog.h"

EDamageAnswer CQuietDialog::AskDamaged(const std::string& text)
{
    m_messages.push_back(text);
    m_damaged = true;
    return EDamageAnswer::Ignore;
}

bool CQuietDialog::AskYesNo(const std::string& text)
{
    m_messages.push_back(text);
    return false;
}

void CQuietDialog::Clear()
{
    m_messages.clear();
    m_damaged = false;
}
