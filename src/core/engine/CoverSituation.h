#pragma once

#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CCourse;
class CPlacementRules;
class CSchoolCalendar;

// Everything a cover is decided by: the timetable with the tables its
// rules are compiled from, the school calendar, the absences (QJDJ.txt)
// and the cover records (DKJL.txt) as they stand. The planner, the ranking
// and the audit read it; none of them changes it. Every part is kept by
// reference, must outlive the object and must not change while it lives
// (the absences are indexed: make the situation afresh after reading them).
class CCoverSituation {
public:
    CCoverSituation(const CCourse& course, const CSchoolCalendar& calendar,
                    const std::vector<SAbsence>& absences, const std::vector<SCoverRecord>& records);

    // The same situation with other records (a change being weighed);
    // `records` must outlive it.
    CCoverSituation WithRecords(const std::vector<SCoverRecord>& records) const;

    const CCourse& Course() const { return m_course; }
    const CPlacementRules& Rules() const;
    const CSchoolCalendar& Calendar() const { return m_calendar; }
    const std::vector<SAbsence>& Absences() const { return m_absences; }
    const std::vector<SCoverRecord>& Records() const { return m_records; }

    // The absence that keeps the teacher away in `period` of `date`; null
    // when he is present.
    const SAbsence* AbsenceAt(const std::string& teacherId, const SSchoolDate& date, int period) const;
    bool IsAbsent(const std::string& teacherId, const SSchoolDate& date, int period) const
    {
        return AbsenceAt(teacherId, date, period) != nullptr;
    }
    // The teachers away for some period of `date`, each once, in the order
    // of the absences.
    std::vector<std::string> AbsentOn(const SSchoolDate& date) const;

    // The lessons the teacher covered (代课 records with him as the cover)
    // from `from` to `to`, both included.
    int CoversOf(const std::string& teacherId, const SSchoolDate& from, const SSchoolDate& to) const;

    // The school's teachers (JSDAWH.txt), in the file's order.
    std::vector<std::string> TeacherIds() const;
    // "王芳(017)"; "初二(4)班"; as the adjustment's words name them.
    std::string TeacherWords(const std::string& teacherId) const;
    std::string ClassWords(int grade, int classNo) const;

    // Why a teacher away then may not cover: "请假".
    static constexpr const char* kAbsentWords = "请假";
    // The threshold the rules bind at, as a run's.
    static int Threshold();

private:
    const CCourse& m_course;
    const CSchoolCalendar& m_calendar;
    const std::vector<SAbsence>& m_absences;
    const std::vector<SCoverRecord>& m_records;
    // The absences of each teacher, so that asking about one teacher does
    // not read a term's absences of all.
    std::unordered_map<std::string, std::vector<const SAbsence*>> m_absencesOf;
};
