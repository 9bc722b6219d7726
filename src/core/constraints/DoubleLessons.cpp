#include "constraints/DoubleLessons.h"

#include <algorithm>

CDoubleLessons::CDoubleLessons(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

bool CDoubleLessons::Binds() const
{
    return m_bPresent && m_bValid && m_level >= 1;
}

void CDoubleLessons::SetBreaks(std::vector<int> breaks)
{
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    m_breaks = std::move(breaks);
}

int CDoubleLessons::ColumnOf(int grade, bool liberalArts)
{
    if (grade < 1 || grade > 6)
        return -1;
    if (grade <= 4)
        return grade - 1;
    return grade == 5 ? (liberalArts ? 5 : 4) : (liberalArts ? 7 : 6);
}

const CDoubleLessons::SSubject* CDoubleLessons::Find(const std::string& subject) const
{
    for (const SSubject& s : m_subjects)
        if (s.name == subject)
            return &s;
    return nullptr;
}

int CDoubleLessons::CountOf(const std::string& subject, int grade, bool liberalArts) const
{
    const SSubject* s = Find(subject);
    const int column = ColumnOf(grade, liberalArts);
    return s && column >= 0 ? s->counts[static_cast<std::size_t>(column)] : 0;
}

bool CDoubleLessons::IsBreakAfter(int period) const
{
    return std::binary_search(m_breaks.begin(), m_breaks.end(), period);
}

void CDoubleLessons::Load()
{
    // Reading the file is yet to come: until then the built-in double stands.
    m_bValid = true;
    m_bPresent = false;
    (void)m_dialog;
}

bool CDoubleLessons::Store() const
{
    return false;
}
