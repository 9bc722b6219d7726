/*
 * Turns one absent teacher's lesson into cover records and tests them before handing them back.
 * Each action builds the date's lessons from the situation's records, checks that the lesson is
 * still open, appends its records to a copy of the list and, where a teacher takes on a lesson,
 * has the day audited before and after. Only a problem the old records did not have refuses the
 * change. The automatic plan repeats this lesson by lesson on a growing list, so each choice sees
 * the earlier ones. The situation is held by reference and must outlive the planner.
 */
#include "engine/CoverPlanner.h"

#include "engine/CoverAudit.h"
#include "engine/CoverRanking.h"
#include "engine/CoverSituation.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/SchoolCalendar.h"
#include "timetable/CoverDay.h"
#include "timetable/Course.h"
#include "timetable/DatedTimetable.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

const char* const kAlreadyChanged = "这节课已有调代课记录";
const char* const kNoSuchRecord = "没有这条调代课记录";
const char* const kOnePeriodOnly = "连堂课不能调课, 请代课或自习";

// Whether the class's cell of the lesson still holds it as an open lesson:
// the absent teacher's, not covered.
bool StillOpen(const CCoverDay& day, const SCoverLesson& lesson)
{
    // A lesson without periods is turned away here because the loop below would otherwise pass it
    // as open. A cell marked as exchanged still counts as open if teacher and subject match, so a
    // moved lesson can be covered; the exchange methods ask separately for an unmarked cell.
    const int own = day.ClassIndex(lesson.grade, lesson.classNo);
    if (own < 0 || lesson.periods.empty())
        return false;
    for (const int period : lesson.periods) {
        const SDatedCell& cell = day.Cell(own, period);
        if (cell.teacherId != lesson.teacherId || cell.subject != lesson.subject
            || cell.mark == ECoverMark::Substitute || cell.mark == ECoverMark::SelfStudy)
            return false;
    }
    return true;
}

// The records of a lesson, one per period.
std::vector<SCoverRecord> RecordsOf(const SCoverLesson& lesson, const std::string& coverId, ECoverKind kind)
{
    std::vector<SCoverRecord> made;
    for (const int period : lesson.periods) {
        SCoverRecord& record = made.emplace_back();
        record.date = lesson.date;
        record.period = period;
        record.grade = lesson.grade;
        record.classNo = lesson.classNo;
        record.subject = lesson.subject;
        record.teacherId = lesson.teacherId;
        record.coverId = coverId;
        record.kind = kind;
    }
    return made;
}

// A refusal carries no records and leaves `done` false, so a list that failed its check never
// reaches the caller this way.
SCoverChange Refused(std::string reason)
{
    SCoverChange change;
    change.reason = std::move(reason);
    return change;
}

// The problems of a day's audit, as texts, to tell the new ones.
std::vector<std::string> ProblemsOf(const std::vector<SCoverFinding>& findings)
{
    std::vector<std::string> texts;
    for (const SCoverFinding& finding : findings)
        if (finding.kind == SCoverFinding::EKind::Problem)
            texts.push_back(finding.text);
    return texts;
}

// The first problem of `after` that `before` does not have; empty for none.
std::string FirstNew(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    // Problems are compared by their wording alone. One that stood before does not block an
    // unrelated change, while one whose text alters, for instance through a count in it, is taken
    // as new.
    for (const std::string& text : after)
        if (std::find(before.begin(), before.end(), text) == before.end())
            return text;
    return {};
}

} // namespace

CCoverPlanner::CCoverPlanner(const CCoverSituation& situation)
    : m_situation(situation)
{
}

std::string CCoverPlanner::DayRefusal(const SSchoolDate& date) const
{
    // Day 0 is the calendar's answer for a date on which no timetable runs.
    return m_situation.Calendar().TimetableDay(date) == 0 ? CCoverDay::kNoSchool : "";
}

std::vector<SCoverLesson> CCoverPlanner::OpenLessons(const SSchoolDate& date) const
{
    const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), date);
    return OpenLessons(day);
}

std::vector<SCoverLesson> CCoverPlanner::OpenLessons(const CCoverDay& day) const
{
    std::vector<SCoverLesson> open;
    if (!day.IsSchoolDay())
        return open;
    // Absence is asked period by period, so a teacher away for part of the day has only those
    // periods opened.
    auto isOpen = [&](const SDatedCell& cell, int period) {
        return !cell.teacherId.empty() && cell.mark != ECoverMark::Substitute
            && cell.mark != ECoverMark::SelfStudy && m_situation.IsAbsent(cell.teacherId, day.Date(), period);
    };
    for (int c = 0; c < day.ClassCount(); ++c)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            const SDatedCell& cell = day.Cell(c, period);
            if (!isOpen(cell, period))
                continue;
            SCoverLesson& lesson = open.emplace_back();
            lesson.date = day.Date();
            lesson.grade = day.GradeAt(c);
            lesson.classNo = day.ClassNoAt(c);
            lesson.subject = cell.subject;
            lesson.teacherId = cell.teacherId;
            lesson.periods = {period};
            // Two periods in a row of one subject and teacher, not across
            // the midday break, are one double lesson, covered whole.
            if (period < wug::kPeriodCount && CPlacementRules::CanStartDouble(period)) {
                const SDatedCell& next = day.Cell(c, period + 1);
                if (isOpen(next, period + 1) && next.teacherId == cell.teacherId && next.subject == cell.subject) {
                    lesson.periods.push_back(period + 1);
                    ++period;
                }
            }
        }
    return open;
}

std::string CCoverPlanner::NewBreak(const std::vector<SCoverRecord>& changed, const SSchoolDate& date,
                                    const SSchoolDate& otherDate) const
{
    // The new records need a situation of their own, since the audit takes its situation as well
    // as the day. Auditing the new day against the old situation would mix two states.
    const CCoverSituation after = m_situation.WithRecords(changed);
    std::vector<SSchoolDate> dates = {date};
    // An exchange inside one day names the same date twice, and one audit covers it.
    if (otherDate.IsValid() && otherDate != date)
        dates.push_back(otherDate);
    for (const SSchoolDate& d : dates) {
        const CCoverDay oldDay(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), d);
        const CCoverDay newDay(m_situation.Course(), m_situation.Calendar(), changed, d);
        // Old and new day are audited alike, so problems already in the stored records cancel out
        // and only what the change brings in is left.
        const std::string words = FirstNew(ProblemsOf(CCoverAudit(m_situation).AuditDay(oldDay)),
                                           ProblemsOf(CCoverAudit(after).AuditDay(newDay)));
        if (!words.empty())
            return words;
    }
    return {};
}

SCoverChange CCoverPlanner::Substitute(const SCoverLesson& lesson, const std::string& coverId) const
{
    const std::string noSchool = DayRefusal(lesson.date);
    if (!noSchool.empty())
        return Refused(noSchool);
    std::string name;
    // The name is not used; the lookup only proves that the number belongs to a teacher.
    if (coverId.empty() || !m_situation.Course().Teachers().GetName(coverId, name))
        return Refused(wug::Format("没有编号为%s的教师", coverId.c_str()));
    if (coverId == lesson.teacherId)
        return Refused(m_situation.TeacherWords(coverId) + CCoverSituation::kAbsentWords);
    const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), lesson.date);
    if (!StillOpen(day, lesson))
        return Refused(kAlreadyChanged);
    // The ranking judges this teacher on the day as it stands, before the records are added.
    // NewBreak below then judges the day as a whole with them in place.
    const std::string refusal = CCoverRanking(m_situation).Refusal(coverId, lesson, day);
    if (!refusal.empty())
        return Refused(m_situation.TeacherWords(coverId) + ": " + refusal);
    SCoverChange change;
    change.added = RecordsOf(lesson, coverId, ECoverKind::Substitute);
    change.records = m_situation.Records();
    change.records.insert(change.records.end(), change.added.begin(), change.added.end());
    change.reason = NewBreak(change.records, lesson.date);
    change.done = change.reason.empty();
    // Returning a fresh refusal drops the lists filled above, which must not be stored.
    if (!change.done)
        return Refused(change.reason);
    return change;
}

SCoverChange CCoverPlanner::SelfStudy(const SCoverLesson& lesson) const
{
    const std::string noSchool = DayRefusal(lesson.date);
    if (!noSchool.empty())
        return Refused(noSchool);
    const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), lesson.date);
    if (!StillOpen(day, lesson))
        return Refused(kAlreadyChanged);
    SCoverChange change;
    change.added = RecordsOf(lesson, std::string(), ECoverKind::SelfStudy);
    change.records = m_situation.Records();
    change.records.insert(change.records.end(), change.added.begin(), change.added.end());
    // No audit is needed here: the records name no covering teacher, so nobody gains a lesson.
    change.done = true;
    return change;
}

std::vector<SExchangeOption> CCoverPlanner::Exchanges(const SCoverLesson& lesson) const
{
    std::vector<SExchangeOption> options;
    if (lesson.periods.size() != 1 || !DayRefusal(lesson.date).empty())
        return options;
    const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), lesson.date);
    const int own = day.ClassIndex(lesson.grade, lesson.classNo);
    // Stricter than StillOpen: a lesson that an exchange has already moved is not moved again.
    if (!StillOpen(day, lesson) || day.Cell(own, lesson.FirstPeriod()).mark != ECoverMark::None)
        return options;
    const SSchoolDate monday = CDatedTimetable::MondayOf(lesson.date);
    // All seven days are tried, since the calendar and not the weekday decides whether a date has
    // school.
    for (int d = 0; d < 7; ++d) {
        const CCoverDay other(m_situation.Course(), m_situation.Calendar(), m_situation.Records(),
                              monday.AddDays(d));
        if (!other.IsSchoolDay())
            continue;
        const int index = other.ClassIndex(lesson.grade, lesson.classNo);
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            const SDatedCell& cell = other.Cell(index, period);
            // The absent teacher's own lessons are passed over, which also keeps the lesson from
            // being paired with itself. Cells already changed by a record are no partners either.
            if (cell.mark != ECoverMark::None || cell.teacherId.empty() || cell.teacherId == lesson.teacherId)
                continue;
            SExchangeOption option {other.Date(), period, cell.teacherId, cell.subject};
            // Each pair is tried out in full and the result thrown away, so the list holds just
            // what Exchange accepts on the same records. The price is a rebuild and audit of the
            // days for every possible partner.
            if (Exchange(lesson, option).done)
                options.push_back(option);
        }
    }
    return options;
}

SCoverChange CCoverPlanner::Exchange(const SCoverLesson& lesson, const SExchangeOption& option) const
{
    if (lesson.periods.size() != 1)
        return Refused(kOnePeriodOnly);
    // Two dates are in play, so the refusal names the one without school.
    for (const SSchoolDate& date : {lesson.date, option.date}) {
        const std::string noSchool = DayRefusal(date);
        if (!noSchool.empty())
            return Refused(date.Text() + " " + noSchool);
    }
    if (CDatedTimetable::MondayOf(lesson.date) != CDatedTimetable::MondayOf(option.date))
        return Refused("调课只在同一周内");
    const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), lesson.date);
    const CCoverDay other(m_situation.Course(), m_situation.Calendar(), m_situation.Records(), option.date);
    // The class index found on the lesson's date is used for the partner's date too, which relies
    // on both days listing the classes in the same order. StillOpen has turned away an index below
    // 0 before it is used.
    const int own = day.ClassIndex(lesson.grade, lesson.classNo);
    if (!StillOpen(day, lesson) || day.Cell(own, lesson.FirstPeriod()).mark != ECoverMark::None)
        return Refused(kAlreadyChanged);
    const SDatedCell& partner = other.Cell(own, option.period);
    // The option may have been listed before the records changed, so its teacher and subject are
    // compared with the cell as it is now. The last test refuses swapping the lesson with its own
    // place.
    if (partner.mark != ECoverMark::None || partner.teacherId != option.teacherId
        || partner.subject != option.subject || partner.teacherId.empty()
        || (option.date == lesson.date && option.period == lesson.FirstPeriod()))
        return Refused("不能与指定节次交换");
    // One record stands for both halves of the swap: the lesson's own date and period, and the
    // partner's place in the two fields set below. Its cover is the partner's teacher.
    SCoverRecord record = RecordsOf(lesson, option.teacherId, ECoverKind::Exchange).front();
    record.otherDate = option.date;
    record.otherPeriod = option.period;
    SCoverChange change;
    change.added = {record};
    change.records = m_situation.Records();
    change.records.push_back(record);
    // Both dates gain a lesson taught by someone else, so both are audited.
    change.reason = NewBreak(change.records, lesson.date, option.date);
    change.done = change.reason.empty();
    if (!change.done)
        return Refused(change.reason);
    return change;
}

SCoverChange CCoverPlanner::Withdraw(int index) const
{
    const std::vector<SCoverRecord>& records = m_situation.Records();
    if (index < 0 || index >= static_cast<int>(records.size()))
        return Refused(kNoSuchRecord);
    const SCoverRecord& chosen = records[static_cast<std::size_t>(index)];
    // The other period of a double lesson covered whole goes with it.
    auto partner = [&](const SCoverRecord& r) {
        // An exchange record always goes alone. For the other kinds everything but the period must
        // match, so neighbouring covers by different teachers are withdrawn separately.
        if (r.kind == ECoverKind::Exchange || r.kind != chosen.kind || r.date != chosen.date
            || r.grade != chosen.grade || r.classNo != chosen.classNo || r.subject != chosen.subject
            || r.teacherId != chosen.teacherId || r.coverId != chosen.coverId)
            return false;
        // The earlier period decides whether the two can be one double. For periods 3 and 4 the
        // question is whether a double may start at 3, whichever of them was chosen; 3 and 5 fail
        // on the distance.
        const int first = std::min(r.period, chosen.period);
        return std::abs(r.period - chosen.period) == 1 && CPlacementRules::CanStartDouble(first);
    };
    SCoverChange change;
    // The rest keep their order, and `added` stays empty because a withdrawal makes no record.
    for (int r = 0; r < static_cast<int>(records.size()); ++r)
        if (r != index && !partner(records[static_cast<std::size_t>(r)]))
            change.records.push_back(records[static_cast<std::size_t>(r)]);
    change.done = true;
    return change;
}

SCoverPlan CCoverPlanner::AutoPlan(const SSchoolDate& date) const
{
    SCoverPlan plan;
    const std::string noSchool = DayRefusal(date);
    if (!noSchool.empty()) {
        plan.change.reason = noSchool;
        return plan;
    }
    std::vector<SCoverRecord> records = m_situation.Records();
    // Covers that date, by teacher, the plan's counted as it goes.
    std::unordered_map<std::string, int> today;
    // Counts are in periods, one per record, so a double lesson already covered weighs two.
    for (const SCoverRecord& record : records)
        if (record.kind == ECoverKind::Substitute && record.date == date && !record.coverId.empty())
            ++today[record.coverId];

    // The list is taken once, from the records before planning. Covers added in the loop settle
    // only lessons of this list, so it need not be built again.
    const std::vector<SCoverLesson> open = OpenLessons(date);
    for (const SCoverLesson& lesson : open) {
        // Situation and day are rebuilt for each lesson, so a teacher just given a cover is busy
        // in that period and carries the extra load when the next lesson is ranked.
        const CCoverSituation now = m_situation.WithRecords(records);
        const CCoverDay day(now.Course(), now.Calendar(), records, date);
        const std::vector<SCoverCandidate> ranked = CCoverRanking(now).Rank(lesson, day);
        int fewest = INT_MAX;
        // Only qualified teachers set the minimum; otherwise an idle but absent one could hold it
        // at 0 and nobody would match below. A teacher not yet in the map is entered with 0.
        for (const SCoverCandidate& candidate : ranked)
            if (candidate.qualifies)
                fewest = std::min(fewest, today[candidate.teacherId]);
        const SCoverCandidate* chosen = nullptr;
        // The list is in rank order, so the first match is the best among the least loaded. With A
        // first at 1 cover and B second at 0, `fewest` is 0 and B is taken although A ranks
        // higher.
        for (const SCoverCandidate& candidate : ranked)
            if (candidate.qualifies && today[candidate.teacherId] == fewest) {
                chosen = &candidate;
                break;
            }
        if (!chosen) {
            plan.unplaced.push_back(lesson);
            continue;
        }
        const std::vector<SCoverRecord> made = RecordsOf(lesson, chosen->teacherId, ECoverKind::Substitute);
        records.insert(records.end(), made.begin(), made.end());
        plan.change.added.insert(plan.change.added.end(), made.begin(), made.end());
        plan.assignments.push_back({lesson, chosen->teacherId});
        // A double lesson adds 2, so its teacher falls behind colleagues with 0 or 1 for the
        // lessons that follow.
        today[chosen->teacherId] += static_cast<int>(made.size());
    }
    plan.change.records = std::move(records);
    // The plan as a whole keeps the day's rules: each cover was weighed on
    // the day with the ones before it.
    plan.change.reason = NewBreak(plan.change.records, date);
    // Unlike the single actions, a plan that fails here keeps its assignments and records beside
    // the reason, so `done` has to be read before anything is stored. A day with nothing open ends
    // as done with no records added.
    plan.change.done = plan.change.reason.empty();
    return plan;
}
