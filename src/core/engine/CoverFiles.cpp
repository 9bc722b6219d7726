/*
 * Loads the calendar, absence and change tables through one dialog and folds their states into a
 * single validity flag. The teacher check runs afterwards, once the teacher table is at hand, and
 * can only turn that flag off. A set already invalid is turned away there before its lines are
 * looked at.
 */
#include "engine/CoverFiles.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"
#include "schooldata/Techer.h"

CCoverFiles::CCoverFiles(IUserDialog& dialog)
    : m_calendar(dialog)
    , m_absences(dialog)
    , m_records(dialog)
{
    m_bValid = m_calendar.IsValid() && m_absences.IsValid() && m_records.IsValid();
}

bool CCoverFiles::RefuseUnknownTeachers(IUserDialog& dialog, const CTecher& teachers)
{
    if (!m_bValid)
        return false;
    // A number no teacher has is refused with its line, as a malformed line is.
    const std::set<std::string> known = KnownTeachers(teachers);
    // Clears the flag instead of returning, so bad lines in both files are reported in one run.
    const auto refuse = [&](const char* fileName, const auto& faults) {
        if (faults.empty())
            return;
        dialog.Report(wug::msg::RefusedLines(CDataFolder::PathOf(fileName), faults));
        m_bValid = false;
    };
    refuse(CAbsences::kFileName, m_absences.Faults(known));
    refuse(CCoverRecords::kFileName, m_records.Faults(known));
    return m_bValid;
}

bool CCoverFiles::AnyPresent() const
{
    return m_calendar.IsPresent() || m_absences.IsPresent() || m_records.IsPresent();
}

std::set<std::string> CCoverFiles::KnownTeachers(const CTecher& teachers)
{
    std::set<std::string> known;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int year = 0;
        if (teachers.GetTeacherAt(i, id, name, year, sex))
            known.insert(id);
    }
    return known;
}
