/*
 * Puts a whole list of records into the file, the later one on redo and the earlier one on undo,
 * through one shared write under the school's lock.
 */
#include "CoverRecordsCommand.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"

#include <string>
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
    // Under the school's lock, as every store of the school's files: no
    // other program's run, import or cover writes the school meanwhile.
    const bool ok = CSchoolLock::WithLock(m_dialog, CDataFolder::Get(), std::string(CSchoolLock::kStore) + "调代课记录", [&] {
        CCoverRecords file(m_dialog);
        file.SetRecords(records);
        return file.Store();
    });
    // On the first redo this runs inside QUndoStack::push(), before the stack has taken the
    // command in.
    if (m_Stored)
        m_Stored(ok);
    return ok;
}

void CCoverRecordsCommand::redo()
{
    const bool ok = Write(m_After);
    // Later failures leave the command on the stack, since m_bDone is set after the first redo
    // whatever its result.
    if (!m_bDone && !ok)
        setObsolete(true);
    m_bDone = true;
}

void CCoverRecordsCommand::undo()
{
    Write(m_Before);
}
