/*
 * Checks the dated lessons of each day that a cover record or an absence touches, and turns the
 * findings into report lines. Audit collects the day numbers, builds a dated day for each from the
 * situation's course, calendar and records, and joins what AuditDay returns. AuditDay deals with a
 * date without school on its own; otherwise it goes through stale records, then the cells, then
 * the daily limits of the teachers whom the cell loop noted as changed. Findings refer to records
 * by index, so ReportLines needs the same record list, in the same order, as the audit read.
 */
#include "engine/CoverAudit.h"

#include "engine/CoverSituation.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AgeRule.h"
#include "rules/TeacherDayRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/OnceRule.h"
#include "timetable/CoverDay.h"
#include "timetable/Course.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

// Absences are looked at day by day for no longer than a school year.
constexpr long kLongestAbsence = 366;

using EKind = SCoverFinding::EKind;

} // namespace

// Keeps a reference, so the situation must outlive the audit.
CCoverAudit::CCoverAudit(const CCoverSituation& situation)
    : m_situation(situation)
{
}

int CCoverAudit::ProblemCount(const std::vector<SCoverFinding>& findings)
{
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const SCoverFinding& f) {
        return f.kind == EKind::Problem;
    }));
}

std::vector<CCheckReport::SLine> CCoverAudit::ReportLines(const std::vector<SCoverFinding>& findings,
                                                          const std::vector<SCoverRecord>& records)
{
    using EKind = CCheckReport::SLine::EKind;
    const int problems = ProblemCount(findings);
    // There are two kinds of finding, so what is not a problem is a reminder: 5 findings with 2
    // problems leave 3.
    const int reminders = static_cast<int>(findings.size()) - problems;
    std::vector<CCheckReport::SLine> lines;
    // The verdict line comes first and is present even without findings, so the report is never
    // empty.
    lines.push_back({EKind::Verdict,
                     findings.empty() ? std::string("调代课: 每一天的调代课都符合规则")
                                      : wug::Format("调代课: %d个问题, %d个提醒", problems, reminders),
                     {}, 0});
    for (const SCoverFinding& finding : findings) {
        CCheckReport::SLine line;
        line.kind = finding.kind == SCoverFinding::EKind::Problem ? EKind::Problem : EKind::Reminder;
        line.text = finding.text;
        // A finding about no record (-1), or an index outside the list, becomes a line without
        // file or line number. A record whose line is not above 0 still names the file, but its
        // text gets no line prefix.
        if (finding.record >= 0 && finding.record < static_cast<int>(records.size())) {
            line.file = CCoverRecords::kFileName;
            line.line = records[static_cast<std::size_t>(finding.record)].line;
            if (line.line > 0)
                line.text = wug::Format("%s第%d行: ", CCoverRecords::kFileName, line.line) + line.text;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<SCoverFinding> CCoverAudit::Audit() const
{
    // The set drops dates named more than once and keeps them ascending, which gives the findings
    // their date order.
    std::set<long> days;
    for (const SCoverRecord& record : m_situation.Records()) {
        days.insert(record.date.DayNumber());
        // An exchange changes lessons on two dates, and either one can break a rule, so both are
        // audited.
        if (record.kind == ECoverKind::Exchange)
            days.insert(record.otherDate.DayNumber());
    }
    for (const SAbsence& absence : m_situation.Absences()) {
        const long from = absence.from.DayNumber();
        // Bounds the loop when an absence has a far-off end: from day 1000 to day 5000 it stops at
        // 1366. An absence that ends before it begins adds no day.
        const long to = std::min(absence.to.DayNumber(), from + kLongestAbsence);
        for (long day = from; day <= to; ++day)
            days.insert(day);
    }
    std::vector<SCoverFinding> findings;
    for (const long number : days) {
        const CCoverDay day(m_situation.Course(), m_situation.Calendar(), m_situation.Records(),
                            SSchoolDate::FromDayNumber(number));
        const std::vector<SCoverFinding> found = AuditDay(day);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    return findings;
}

std::vector<SCoverFinding> CCoverAudit::AuditDay(const CCoverDay& day) const
{
    std::vector<SCoverFinding> findings;
    const SSchoolDate& date = day.Date();
    const std::string dateText = date.Text();
    auto add = [&](EKind kind, int record, std::string text) {
        findings.push_back({kind, date, record, dateText + " " + text});
    };
    const std::vector<SCoverRecord>& records = m_situation.Records();

    // Returns before the lesson checks, so an absence on such a date yields nothing; only records
    // that change a lesson on it are reported.
    if (!day.IsSchoolDay()) {
        // A change on a date without school cannot stand.
        for (int r = 0; r < static_cast<int>(records.size()); ++r) {
            const SCoverRecord& record = records[static_cast<std::size_t>(r)];
            if (!record.ChangesOn(date).empty())
                add(EKind::Problem, r,
                    wug::Format("%s, 却有%s(%s)的调代课记录", CCoverDay::kNoSchool,
                                m_situation.ClassWords(record.grade, record.classNo).c_str(),
                                record.subject.c_str()));
        }
        return findings;
    }

    const CPlacementRules& rules = m_situation.Rules();
    const int threshold = CCoverSituation::Threshold();
    auto where = [&](int classIndex, int period) {
        return wug::Format("第%d节 ", period)
            + m_situation.ClassWords(day.GradeAt(classIndex), day.ClassNoAt(classIndex)) + ": ";
    };

    for (const int r : day.StaleRecords()) {
        const SCoverRecord& record = records[static_cast<std::size_t>(r)];
        add(EKind::Reminder, r,
            wug::Format("第%d节 ", record.period) + m_situation.ClassWords(record.grade, record.classNo)
                + ": " + CCoverDay::kStale + " (记录的是" + record.subject + " "
                + m_situation.TeacherWords(record.teacherId) + ")");
    }

    // The teachers a change puts in a lesson that date.
    std::set<std::string> changed;
    for (int period = 1; period <= wug::kPeriodCount; ++period) {
        // Renewed for each period, so that a clash is told once per teacher and period. With a
        // teacher in classes 0 and 3, class 0 reports both names and class 3 is passed over, while
        // a clash in the next period is reported again.
        std::unordered_set<std::string> told;
        for (int c = 0; c < day.ClassCount(); ++c) {
            const SDatedCell& cell = day.Cell(c, period);
            if (cell.teacherId.empty())
                continue;
            const std::string& teacher = cell.teacherId;
            // Narrower than the test for a clash below, which takes in a cell with any mark other
            // than None.
            const bool byChange = cell.mark == ECoverMark::Substitute || cell.mark == ECoverMark::Exchange;
            if (byChange)
                changed.insert(teacher);

            const std::vector<int> classes = day.ClassesOf(teacher, period);
            if (classes.size() > 1 && !told.count(teacher)) {
                // One marked cell among the teacher's classes is enough. A clash between unmarked
                // cells comes from the weekly timetable and is left out here.
                const bool anyChanged = std::any_of(classes.begin(), classes.end(), [&](int k) {
                    return day.Cell(k, period).mark != ECoverMark::None;
                });
                if (anyChanged) {
                    told.insert(teacher);
                    std::string names;
                    for (const int k : classes)
                        names += (names.empty() ? "" : "和")
                            + m_situation.ClassWords(day.GradeAt(k), day.ClassNoAt(k));
                    add(EKind::Problem, cell.record,
                        wug::Format("第%d节: ", period)
                            + COnceRule::TwiceWords(m_situation.TeacherWords(teacher), names));
                }
            }

            // The same absence weighs differently: a change that puts an absent teacher in a
            // lesson is a problem tied to its record, while a timetabled lesson still to be
            // covered is a reminder with no record.
            if (m_situation.IsAbsent(teacher, date, period)) {
                if (byChange)
                    add(EKind::Problem, cell.record,
                        where(c, period) + m_situation.TeacherWords(teacher) + CCoverSituation::kAbsentWords
                            + ", 不能上这节" + cell.subject + "课");
                else
                    add(EKind::Reminder, -1,
                        where(c, period) + m_situation.TeacherWords(teacher) + CCoverSituation::kAbsentWords
                            + ", 这节" + cell.subject + "课还没有安排");
            }

            // Blocked periods are looked up by the timetable day whose lessons the date follows,
            // and only for lessons a change brought; the weekly timetable's own breaks are not
            // reported.
            if (byChange && !CBlockedPeriodRule::Allows(rules, teacher, day.TimetableDay(), period, threshold))
                add(EKind::Problem, cell.record,
                    where(c, period) + CBlockedPeriodRule::MoveRefusal(m_situation.TeacherWords(teacher)));
        }
    }

    // Runs after all periods, since the daily limits concern the teacher's whole day; the set
    // gives each changed teacher one turn.
    for (const std::string& teacher : changed) {
        // A teacher's day caps, where the changes make his day break one
        // that his timetabled day keeps (an exchange may lengthen a row
        // without adding a lesson).
        const std::string who = m_situation.TeacherWords(teacher);
        // The refusal is reported only if the same rule passes the teacher's timetabled day. For
        // example, periods 1, 2 and 4 becoming 1, 2 and 3 stretch the longest row from two to
        // three while the count stays at three.
        const std::string cap = CTeacherDayRule::DayRefusal(rules, teacher, day.PeriodSet(teacher), who);
        if (!cap.empty()
            && CTeacherDayRule::DayRefusal(
                   rules, teacher, CTeacherDayRule::TeacherDay(m_situation.Course(), teacher, day.TimetableDay()), who)
                   .empty())
            add(EKind::Problem, -1, cap);
        // A day's count is broken by the changes only where they add lessons.
        const int lessons = day.LessonCount(teacher);
        // A teacher timetabled for 4 lessons who still has 4 is skipped, even if 4 is over his
        // cap; with 5 the age rule is asked.
        if (lessons <= day.TimetabledCount(teacher))
            continue;
        // Carries no record index, because the count results from the whole day and not from one
        // change.
        if (!CAgeRule::AllowsDay(rules, teacher, lessons, threshold))
            add(EKind::Problem, -1,
                CAgeRule::MoveRefusal(who, rules.AgeOf(teacher), dateText, lessons,
                                      CAgeRule::DayCap(rules, teacher, threshold)));
    }
    return findings;
}
