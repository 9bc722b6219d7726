#include "SchoolImport.h"

#include "SchoolDataFiles.h"
#include "WorkbookReader.h"

#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "timetable/SchoolFolder.h"

CSchoolImport::CSchoolImport(IUserDialog& dialog, const std::string& path, IClock& clock,
                             const SXlsReading& reading)
    : m_reader(m_current, clock.CurrentYear())
{
    if (!CWorkbookReader::Read(path, m_book, m_error, reading))
        return;
    m_newSchool = !CSchoolFolder::HoldsAnyFile(CDataFolder::Get());
    CSchoolDataFiles::ReadStates states {};
    states.fill(CSchoolDataFiles::EReadState::Failed);
    if (!m_newSchool)
        states = CSchoolDataFiles::ReadAll(dialog, m_current);
    m_reader.Read(m_book);
    if (!m_reader.Problems().empty()) {
        m_outcome = EOutcome::Problems;
        return;
    }
    if (m_reader.Sheets().empty()) {
        m_outcome = EOutcome::NoSchoolSheet;
        return;
    }
    // The rows were checked against files of the folder: those must have
    // been read.
    for (ESchoolFile file : m_reader.FilesRelied())
        if (states[static_cast<std::size_t>(file)] == CSchoolDataFiles::EReadState::Failed) {
            m_unread = file;
            m_outcome = EOutcome::FolderUnread;
            return;
        }
    m_plan.emplace(m_current, states, m_reader.Data());
    m_outcome = m_plan->HasChanges() ? EOutcome::Changes : EOutcome::NoChanges;
}
