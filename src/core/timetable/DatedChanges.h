#pragma once

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <string>
#include <vector>

// One lesson of a date as the records change it: who was timetabled, who
// teaches it now (empty for 自习). A 调课 changes two lessons, one on its
// own date and one at its other date and period; each is a change of the
// date it falls on.
struct SDatedChange {
    int period = 0;
    int grade = 0;
    int classNo = 0;
    // The record's subject: the lesson timetabled on its own date, the one
    // taught at the other date of a 调课.
    std::string subject;
    std::string ownerId;   // the teacher timetabled then
    std::string teacherId; // the teacher who teaches now; empty for none
    ECoverKind kind = ECoverKind::Substitute;
    const SCoverRecord* record = nullptr;
};

// The changes of one date out of the records of DKJL.txt, by period, then
// grade and class.
class CDatedChanges {
public:
    CDatedChanges(const std::vector<SCoverRecord>& records, const SSchoolDate& date);

    const SSchoolDate& Date() const { return m_Date; }
    const std::vector<SDatedChange>& All() const { return m_Changes; }
    // The changes `teacherId` now teaches, in order.
    std::vector<SDatedChange> TaughtBy(const std::string& teacherId) const;
    // The teachers who teach a changed lesson, in the order of their first.
    std::vector<std::string> Teachers() const;

private:
    SSchoolDate m_Date;
    std::vector<SDatedChange> m_Changes;
};
