/*
 * Answers who is away, who covered and who teaches, without changing the tables it reads. The
 * constructor indexes the caller's absences by teacher id; AbsenceAt looks in that index, while
 * the other counts and lists walk the full data. Wording and rules are passed through from the
 * course and CMoveJudge.
 */
#include "engine/CoverSituation.h"

#include "foundation/Vocabulary.h"
#include "timetable/Course.h"
#include "timetable/MoveJudge.h"

#include <algorithm>
#include <unordered_set>

CCoverSituation::CCoverSituation(const CCourse& course, const CSchoolCalendar& calendar,
                                 const std::vector<SAbsence>& absences,
                                 const std::vector<SCoverRecord>& records)
    : m_course(course)
    , m_calendar(calendar)
    , m_absences(absences)
    , m_records(records)
{
    // The loop variable must stay a reference: the index stores addresses of the caller's
    // elements, and a copy's address would dangle after each turn.
    for (const SAbsence& absence : m_absences)
        m_absencesOf[absence.teacherId].push_back(&absence);
}

CCoverSituation CCoverSituation::WithRecords(const std::vector<SCoverRecord>& records) const
{
    // The constructor runs in full, so the absences are indexed again on each call.
    return CCoverSituation(m_course, m_calendar, m_absences, records);
}

const CPlacementRules& CCoverSituation::Rules() const
{
    return m_course.Rules();
}

const SAbsence* CCoverSituation::AbsenceAt(const std::string& teacherId, const SSchoolDate& date,
                                           int period) const
{
    // Uses find because operator[] would insert an entry and cannot be called in a const method.
    const auto found = m_absencesOf.find(teacherId);
    if (found != m_absencesOf.end())
        for (const SAbsence* absence : found->second)
            if (absence->CoversPeriod(date, period))
                return absence;
    return nullptr;
}

std::vector<std::string> CCoverSituation::AbsentOn(const SSchoolDate& date) const
{
    std::vector<std::string> teachers;
    // An absence without periods keeps nobody away, so it is skipped. The linear search drops
    // repeats yet keeps the order.
    for (const SAbsence& absence : m_absences)
        if (absence.from <= date && date <= absence.to && !absence.periods.empty()
            && std::find(teachers.begin(), teachers.end(), absence.teacherId) == teachers.end())
            teachers.push_back(absence.teacherId);
    return teachers;
}

int CCoverSituation::CoversOf(const std::string& teacherId, const SSchoolDate& from,
                              const SSchoolDate& to) const
{
    int count = 0;
    // Self-study and exchange records do not count as covers.
    for (const SCoverRecord& record : m_records)
        if (record.kind == ECoverKind::Substitute && record.coverId == teacherId && from <= record.date
            && record.date <= to)
            ++count;
    return count;
}

std::vector<std::string> CCoverSituation::TeacherIds() const
{
    std::vector<std::string> ids;
    std::unordered_set<std::string> seen;
    const CTecher& teachers = m_course.Teachers();
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int year = 0;
        // The set insert comes last, so a failed read or an empty id never enters it; a repeated
        // id keeps its first place.
        if (teachers.GetTeacherAt(i, id, name, year, sex) && !id.empty() && seen.insert(id).second)
            ids.push_back(id);
    }
    return ids;
}

std::string CCoverSituation::TeacherWords(const std::string& teacherId) const
{
    return CMoveJudge::TeacherWords(m_course, teacherId);
}

std::string CCoverSituation::ClassWords(int grade, int classNo) const
{
    return CMoveJudge::ClassWords(m_course, grade, classNo);
}

int CCoverSituation::Threshold()
{
    return wug::kBindingLevel;
}
