/*
 * Settles the wording and the default answer of the save question when it is built, from whether
 * the run finished and how the lesson counts compare; Ask then only picks the matching dialog
 * call. LessonsOnDisk supplies the old count.
 */
#include "timetable/SaveQuestion.h"

#include "foundation/DataFolder.h"
#include "foundation/SilentDialog.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/LessonTally.h"

#include <cerrno>
#include <sys/stat.h>

CSaveQuestion::CSaveQuestion(bool runComplete, const SLessonTally* tally, int newLessons,
                             std::optional<int> oldLessons)
{
    // An unknown old count compares as not fewer. An old file of 0 lessons cannot give fewer
    // either.
    const bool fewer = oldLessons && newLessons < *oldLessons;
    if (!runComplete && tally)
        m_Text += wug::Format("排课未完成(已排%d/%d节), ", tally->placed, tally->assigned);
    if (fewer)
        m_Text += wug::Format("新课程表有%d节课, 原来的有%d节, ", newLessons, *oldLessons);
    m_Text += "是否存盘";
    // Both conditions must be tested before either alone, or Losing would not be reached.
    if (fewer && !runComplete)
        m_eOffer = EOffer::Losing;
    else if (fewer || !runComplete)
        m_eOffer = EOffer::No;
}

bool CSaveQuestion::Ask(IUserDialog& dialog) const
{
    switch (m_eOffer) {
    case EOffer::Yes: return dialog.AskYesNo(m_Text);
    case EOffer::No: return dialog.AskYesNoDefaultNo(m_Text);
    case EOffer::Losing: return dialog.AskYesNoLosing(m_Text);
    }
    return false;
}

std::optional<int> CSaveQuestion::LessonsOnDisk(const SSchoolTables& tables, IClock& clock)
{
    const std::string path = CDataFolder::PathOf(CCourse::kFileName);
    struct stat info {};
    // Only a missing file counts as 0 lessons; any other failure means unknown.
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::optional<int>(0) : std::nullopt;
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    CSilentDialog silent;
    CCourse disk(tables, silent, clock, CCourse::EStart::Empty);
    if (!disk.Load())
        return std::nullopt;
    return disk.CountLessons();
}
