#include "AbsencesCommand.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"

#include <string>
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
    // Under the school's lock, as every store of the school's files: no
    // other program's run, import or cover writes the school meanwhile.
    const bool ok = CSchoolLock::WithLock(m_dialog, CDataFolder::Get(), std::string(CSchoolLock::kStore) + "请假登记", [&] {
        CAbsences file(m_dialog);
        file.SetRecords(records);
        return file.Store();
    });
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
