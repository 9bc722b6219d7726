#pragma once

#include "engine/CoverLesson.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <string>
#include <vector>

class CCoverDay;
class CCoverSituation;

// What an action of the cover planner gives: the records as they are to be
// stored, or why the action is refused (nothing changed then).
struct SCoverChange {
    bool done = false;
    std::string reason;               // in Chinese, when refused
    std::vector<SCoverRecord> records; // every record after the change, to store
    std::vector<SCoverRecord> added;   // the records the change made
};

// A 调课 partner of a lesson: the class's lesson at (date, period) of the
// week, taught by `teacherId`, that may trade places with it.
struct SExchangeOption {
    SSchoolDate date;
    int period = 0;
    std::string teacherId;
    std::string subject;
    friend bool operator==(const SExchangeOption&, const SExchangeOption&) = default;
};

// What 自动安排 proposes for a date.
struct SCoverPlan {
    struct SAssignment {
        SCoverLesson lesson;
        std::string coverId;
    };
    std::vector<SAssignment> assignments; // in the order of the open lessons
    std::vector<SCoverLesson> unplaced;   // lessons no teacher qualifies for
    SCoverChange change;                  // the records with the covers added
};

// The day's work of covering absent teachers: the lessons still to cover,
// and the actions on them, each a change of the records checked against
// the rules of a day's lessons (a teacher once in a period, the absent
// teach nothing, blocked periods, the age rule's count, a day cap). The
// caller stores what an action gives (CCoverRecords::Store); the planner
// writes nothing.
class CCoverPlanner {
public:
    explicit CCoverPlanner(const CCoverSituation& situation);

    // "这天不上课" for a date that is no school day; empty for a school day.
    std::string DayRefusal(const SSchoolDate& date) const;

    // Every lesson of an absent teacher on `date` (the date in the
    // absence's range, the period in its list) that no record covers yet,
    // class by class in the timetable's order and period by period; a
    // double lesson is one item. None on a day without school.
    std::vector<SCoverLesson> OpenLessons(const SSchoolDate& date) const;
    // The same, of the date's lessons as built already.
    std::vector<SCoverLesson> OpenLessons(const CCoverDay& day) const;

    // 代课: `coverId` takes every period of the lesson. Refused when he is
    // absent, busy, blocked, over his lessons for the day, or the records
    // would put one teacher in one period twice.
    SCoverChange Substitute(const SCoverLesson& lesson, const std::string& coverId) const;
    // 自习: the class studies alone in every period of the lesson.
    SCoverChange SelfStudy(const SCoverLesson& lesson) const;
    // 调课: the exchanges of the lesson (of one period) with another lesson
    // of its class in the school days of the same week that keep the day
    // rules on both dates: the partner's teacher free, present and allowed
    // at the lesson's period, the absent teacher present, free and allowed
    // at the partner's. Date and period order.
    std::vector<SExchangeOption> Exchanges(const SCoverLesson& lesson) const;
    SCoverChange Exchange(const SCoverLesson& lesson, const SExchangeOption& option) const;
    // 撤销: the record at `index` removed, with the other period of a
    // double lesson it covers with it.
    SCoverChange Withdraw(int index) const;

    // 自动安排: every open lesson of the date gets the first-ranked teacher
    // among those who qualify with the fewest covers that date (the plan's
    // counted), so that no one gets two while another who qualifies has
    // none. Lessons no one qualifies for stay open.
    SCoverPlan AutoPlan(const SSchoolDate& date) const;

    // Why the records, changed, may not stand: the first finding of the
    // audit of `date` (and `otherDate`, when valid) that the records as
    // they are did not have. Empty when they may.
    std::string NewBreak(const std::vector<SCoverRecord>& changed, const SSchoolDate& date,
                         const SSchoolDate& otherDate = {}) const;

private:
    const CCoverSituation& m_situation;
};
