/*
 * Works out who teaches what in every class on one date. The constructor copies the timetable of
 * that date's day, lays the exchanges and then the covers over it, and finally indexes the result
 * by teacher; the queries only read what it built. A record that no longer fits the timetable is
 * listed as stale, yet still applied where its class and period exist. On a date that is not a
 * school day the classes are there with empty cells.
 */
#include "timetable/CoverDay.h"

#include "foundation/Vocabulary.h"
#include "schooldata/SchoolCalendar.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>

namespace {

// The cell of a class in COURSE.txt, none outside the week.
const SCourseCell* TimetabledCell(const CCourse& course, int grade, int classNo, int day, int period)
{
    // The pointer leads into the course's own timetable, so it is good only while that stays
    // unchanged. The slot is tested before the cell is touched.
    const CCourse_Element* element = nullptr;
    if (!wug::IsSlot(day, period) || !course.FindTimetable(grade, classNo, element))
        return nullptr;
    return &element->Cell(day, period);
}

} // namespace

CCoverDay::CCoverDay(const CCourse& course, const CSchoolCalendar& calendar,
                     const std::vector<SCoverRecord>& records, const SSchoolDate& date)
    : m_date(date)
    , m_timetableDay(calendar.TimetableDay(date))
{
    m_classes.reserve(static_cast<std::size_t>(course.GetCount()));
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        // Entered on days without school too, so that a class index always follows the order of
        // the course's timetables.
        SClass& entry = m_classes.emplace_back();
        entry.grade = element->m_nGradeNo;
        entry.classNo = element->m_nClassNo;
        if (!IsSchoolDay())
            continue;
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            const SCourseCell& cell = element->Cell(m_timetableDay, period);
            SDatedCell& dated = entry.cells[static_cast<std::size_t>(period)];
            dated.teacherId = cell.TeacherId;
            dated.subject = cell.Subject;
            // Remembers the regular teacher while teacherId changes: an exchange leaves this field
            // alone, a cover sets it to the owner its record gives.
            dated.timetabledTeacher = cell.TeacherId;
            // Counted before any record is applied, so TimetabledCount gives the regular load and
            // LessonCount the load after the changes.
            if (!cell.TeacherId.empty())
                ++m_timetabled[cell.TeacherId];
        }
    }
    if (IsSchoolDay()) {
        // Exchanges must come first, because a cover may be for a lesson that an exchange brought
        // to this date.
        ApplyExchanges(course, calendar, records);
        ApplyCovers(records);
    }
    // Stale exchanges were added before stale covers, so the indices can be out of order; unique
    // also drops only neighbours that are equal.
    std::sort(m_stale.begin(), m_stale.end());
    m_stale.erase(std::unique(m_stale.begin(), m_stale.end()), m_stale.end());
    Index();
}

// Compares each exchange with the timetable and not with the cells built so far, so another
// exchange on the same date does not make it stale.
void CCoverDay::ApplyExchanges(const CCourse& course, const CSchoolCalendar& calendar,
                               const std::vector<SCoverRecord>& records)
{
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        const SCoverRecord& record = records[static_cast<std::size_t>(r)];
        if (record.kind != ECoverKind::Exchange)
            continue;
        const std::vector<SRecordLesson> changes = record.ChangesOn(m_date);
        if (changes.empty())
            continue;
        // Both lessons as COURSE.txt has them on their own dates.
        const SCourseCell* own = TimetabledCell(course, record.grade, record.classNo,
                                                calendar.TimetableDay(record.date), record.period);
        const SCourseCell* other = TimetabledCell(course, record.grade, record.classNo,
                                                  calendar.TimetableDay(record.otherDate),
                                                  record.otherPeriod);
        // The absent teacher's lesson must agree in teacher and subject, the partner's in teacher
        // only.
        const bool matches = own && other && own->TeacherId == record.teacherId
            && own->Subject == record.subject && other->TeacherId == record.coverId;
        const int index = ClassIndex(record.grade, record.classNo);
        if (index < 0 || !matches)
            MarkStale(r);
        if (index < 0)
            continue;
        SClass& entry = m_classes[static_cast<std::size_t>(index)];
        // The partner's lesson comes to (date, period), the absent
        // teacher's goes to (otherDate, otherPeriod).
        for (const SRecordLesson& changed : changes) {
            if (changed.period < 1 || changed.period > wug::kPeriodCount)
                continue;
            SDatedCell& cell = entry.cells[static_cast<std::size_t>(changed.period)];
            cell.teacherId = changed.teacherId;
            // The moved lesson keeps the subject in the record. The partner's subject is read from
            // the timetable, and is empty if his slot cannot be found there.
            cell.subject = changed.moved ? record.subject : (other ? other->Subject : std::string());
            cell.mark = ECoverMark::Exchange;
            // An index into the list of records given to the constructor, so it has meaning only
            // with that same list. If two records touch one cell, the later one stays.
            cell.record = r;
            cell.stale = !matches;
        }
    }
}

void CCoverDay::ApplyCovers(const std::vector<SCoverRecord>& records)
{
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        const SCoverRecord& record = records[static_cast<std::size_t>(r)];
        if (record.kind == ECoverKind::Exchange)
            continue;
        const std::vector<SRecordLesson> changes = record.ChangesOn(m_date);
        if (changes.empty())
            continue;
        const SRecordLesson& changed = changes.front();
        const int index = ClassIndex(record.grade, record.classNo);
        // There is no cell to change, so the record is only reported as stale.
        if (index < 0 || changed.period < 1 || changed.period > wug::kPeriodCount) {
            MarkStale(r);
            continue;
        }
        SDatedCell& cell = m_classes[static_cast<std::size_t>(index)].cells[static_cast<std::size_t>(changed.period)];
        // Matched against the lesson as it stands that date, an exchange
        // brought in counted.
        const bool matches = cell.teacherId == record.teacherId && cell.subject == record.subject;
        // A mismatch does not stop the cover: the cell takes the record's teacher and subject and
        // carries the stale flag.
        if (!matches)
            MarkStale(r);
        cell.timetabledTeacher = changed.ownerId;
        cell.teacherId = changed.teacherId;
        cell.subject = record.subject;
        // Exchanges were skipped above, so whatever is not a substitute is shown as self-study.
        cell.mark = record.kind == ECoverKind::Substitute ? ECoverMark::Substitute : ECoverMark::SelfStudy;
        cell.record = r;
        cell.stale = !matches;
    }
}

void CCoverDay::MarkStale(int record)
{
    m_stale.push_back(record);
}

// Must run after all records are applied, and once only, since it adds to m_places. Cells without
// a teacher are left out. Going class by class puts each teacher's places in order of class index.
void CCoverDay::Index()
{
    for (int c = 0; c < ClassCount(); ++c)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            const std::string& teacher = m_classes[static_cast<std::size_t>(c)].cells[static_cast<std::size_t>(period)].teacherId;
            if (!teacher.empty())
                m_places[teacher].emplace_back(period, c);
        }
}

int CCoverDay::ClassIndex(int grade, int classNo) const
{
    for (int c = 0; c < ClassCount(); ++c)
        if (m_classes[static_cast<std::size_t>(c)].grade == grade
            && m_classes[static_cast<std::size_t>(c)].classNo == classNo)
            return c;
    return -1;
}

// Out of range gives a shared empty cell, so the reference can be read in every case; otherwise it
// refers into this object and lives no longer than it does.
const SDatedCell& CCoverDay::Cell(int classIndex, int period) const
{
    static const SDatedCell kEmpty;
    if (classIndex < 0 || classIndex >= ClassCount() || period < 1 || period > wug::kPeriodCount)
        return kEmpty;
    return m_classes[static_cast<std::size_t>(classIndex)].cells[static_cast<std::size_t>(period)];
}

// Gives the lowest index among the classes he teaches in that period, or -1 when he is free. Index
// 0 is a class, so the result must not be tested as a truth value.
int CCoverDay::BusyIn(const std::string& teacherId, int period) const
{
    const auto found = m_places.find(teacherId);
    if (found != m_places.end())
        for (const auto& [p, c] : found->second)
            if (p == period)
                return c;
    return -1;
}

std::vector<int> CCoverDay::ClassesOf(const std::string& teacherId, int period) const
{
    std::vector<int> classes;
    const auto found = m_places.find(teacherId);
    if (found != m_places.end())
        for (const auto& [p, c] : found->second)
            if (p == period)
                classes.push_back(c);
    return classes;
}

// Two classes taught together in one period count as 2 here but set a single bit in PeriodSet.
int CCoverDay::LessonCount(const std::string& teacherId) const
{
    // Counted by the cells he teaches, as the age rule counts a day.
    const auto found = m_places.find(teacherId);
    return found == m_places.end() ? 0 : static_cast<int>(found->second.size());
}

unsigned CCoverDay::PeriodSet(const std::string& teacherId) const
{
    unsigned periods = 0;
    const auto found = m_places.find(teacherId);
    // Period 1 is bit 0: lessons in periods 1 and 3 give 1 + 4 = 5.
    if (found != m_places.end())
        for (const auto& place : found->second)
            periods |= 1u << (place.first - 1);
    return periods;
}

int CCoverDay::TimetabledCount(const std::string& teacherId) const
{
    const auto found = m_timetabled.find(teacherId);
    return found == m_timetabled.end() ? 0 : found->second;
}

const char* CCoverDay::MarkWords(ECoverMark mark)
{
    switch (mark) {
    case ECoverMark::Substitute: return "代";
    case ECoverMark::Exchange: return "调";
    case ECoverMark::SelfStudy: return "自习";
    case ECoverMark::None: break;
    }
    return "";
}
