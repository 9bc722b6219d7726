#include "CoverRecordsCommand.h"

#include <utility>

CCoverRecordsCommand::CCoverRecordsCommand(IUserDialog& dialog, const QString& text,
                                           std::vector<SCoverRecord> before,
                                           std::vector<SCoverRecord> after, Stored stored)
    : m_dialog(dialog)
    , m_Before(std::move(before))
    , m_After(std::move(after))
    , m_Stored(std::move(stored))
{
    setText(text);
}

bool CCoverRecordsCommand::Write(const std::vector<SCoverRecord>& records)
{
    CCoverRecords file(m_dialog);
    file.SetRecords(records);
    const bool ok = file.Store();
    if (m_Stored)
        m_Stored(ok);
    return ok;
}

void CCoverRecordsCommand::redo()
{
    const bool ok = Write(m_After);
    if (!m_bDone && !ok)
        setObsolete(true);
    m_bDone = true;
}

void CCoverRecordsCommand::undo()
{
    Write(m_Before);
}
