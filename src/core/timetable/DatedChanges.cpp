/*
 * Flattens the cover records into the changes that fall on one date, sorted once in the
 * constructor. The queries scan that sorted list, so their results keep its order.
 */
#include "timetable/DatedChanges.h"

#include <algorithm>
#include <tuple>

CDatedChanges::CDatedChanges(const std::vector<SCoverRecord>& records, const SSchoolDate& date)
    : m_Date(date)
{
    // ChangesOn decides which lessons of a record fall on the date; a record with none adds
    // nothing.
    for (const SCoverRecord& record : records)
        for (const SRecordLesson& changed : record.ChangesOn(date)) {
            SDatedChange change;
            change.period = changed.period;
            change.grade = record.grade;
            change.classNo = record.classNo;
            change.subject = record.subject;
            change.ownerId = changed.ownerId;
            change.teacherId = changed.teacherId;
            change.kind = record.kind;
            // Points into the caller's vector, which must outlive this object and its copied
            // changes and must not be reallocated meanwhile.
            change.record = &record;
            m_Changes.push_back(change);
        }
    // Stable, so changes to the same class and period keep the order of the records.
    std::stable_sort(m_Changes.begin(), m_Changes.end(),
                     [](const SDatedChange& a, const SDatedChange& b) {
                         return std::tie(a.period, a.grade, a.classNo)
                             < std::tie(b.period, b.grade, b.classNo);
                     });
}

std::vector<SDatedChange> CDatedChanges::TaughtBy(const std::string& teacherId) const
{
    std::vector<SDatedChange> taught;
    // 自习 changes carry an empty teacherId, so an empty argument would otherwise match them all.
    if (teacherId.empty())
        return taught;
    for (const SDatedChange& change : m_Changes)
        if (change.teacherId == teacherId)
            taught.push_back(change);
    return taught;
}

std::vector<std::string> CDatedChanges::Teachers() const
{
    std::vector<std::string> teachers;
    for (const SDatedChange& change : m_Changes)
        if (!change.teacherId.empty()
            && std::find(teachers.begin(), teachers.end(), change.teacherId) == teachers.end())
            teachers.push_back(change.teacherId);
    return teachers;
}
