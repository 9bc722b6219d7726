#pragma once

#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolCalendar.h"

#include <set>
#include <string>

class CTecher;
class IUserDialog;

// The three dated files of a school's daily covering read together, as a
// command that covers a day or checks the covers needs them: the calendar
// (XL.txt), the absences (QJDJ.txt) and the changes (DKJL.txt), each read
// by its own table. None of them is needed: without a file nothing is
// away, nothing changed, every Monday to Friday runs.
class CCoverFiles {
public:
    // Reads the three files; their messages and questions go to `dialog`.
    explicit CCoverFiles(IUserDialog& dialog);

    // Every file there was read whole.
    bool IsValid() const { return m_bValid; }
    // Before a day is covered: every line naming a teacher without a record
    // in JSDAWH.txt refused, file and line reported through `dialog`; false
    // when there was one (the files are then not valid).
    bool RefuseUnknownTeachers(IUserDialog& dialog, const CTecher& teachers);
    // Whether any of the three files is there.
    bool AnyPresent() const;

    const CSchoolCalendar& Calendar() const { return m_calendar; }
    const CAbsences& Absences() const { return m_absences; }
    CCoverRecords& Records() { return m_records; }
    const CCoverRecords& Records() const { return m_records; }

    // The teacher numbers of JSDAWH.txt.
    static std::set<std::string> KnownTeachers(const CTecher& teachers);

private:
    CSchoolCalendar m_calendar;
    CAbsences m_absences;
    CCoverRecords m_records;
    bool m_bValid = true;
};
