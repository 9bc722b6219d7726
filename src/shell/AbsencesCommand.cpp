#include "AbsencesCommand.h"

#include <utility>

CAbsencesCommand::CAbsencesCommand(IUserDialog& dialog, const QString& text,
                                   std::vector<SAbsence> before, std::vector<SAbsence> after,
                                   Stored stored)
    : m_dialog(dialog)
    , m_Before(std::move(before))
    , m_After(std::move(after))
    , m_Stored(std::move(stored))
{
    setText(text);
}

bool CAbsencesCommand::Write(const std::vector<SAbsence>& records)
{
    CAbsences file(m_dialog);
    file.SetRecords(records);
    const bool ok = file.Store();
    if (m_Stored)
        m_Stored(ok);
    return ok;
}

void CAbsencesCommand::redo()
{
    const bool ok = Write(m_After);
    if (!m_bDone && !ok)
        setObsolete(true);
    m_bDone = true;
}

void CAbsencesCommand::undo()
{
    Write(m_Before);
}
