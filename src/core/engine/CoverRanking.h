#pragma once

#include "engine/CoverLesson.h"

#include <string>
#include <vector>

class CCoverDay;
class CCoverSituation;

// One teacher weighed for a lesson to cover.
struct SCoverCandidate {
    std::string teacherId;
    std::string name;       // "王芳(017)"
    bool qualifies = false; // free, present, not blocked, within his day's lessons
    std::string reason;     // why not, when he does not qualify ("第3节在初三(2)班上课", "请假", …)
    bool sameClass = false;   // teaches this class
    bool sameSubject = false; // teaches this subject
    bool sameGrade = false;   // teaches in this grade
    int recentCovers = 0; // covers in the 4 weeks before the date
    int weekCovers = 0;   // covers in the week of the date
    int monthCovers = 0;  // covers in the month of the date
    int dayLessons = 0;   // his lessons that date, the changes counted

    // Why he ranks where he does: "✓ 本班 ✓ 同科 本周代课 n 节 本月 m 节"
    // (the ticks only where they hold).
    std::string Words() const;
};

// The teachers who may cover a lesson, best first. A teacher qualifies when
// he is free in every period of the lesson on its date (no lesson that
// date, the changes counted), present, not blocked then (教师时间约束, when
// its level binds), and his lessons that day with this one keep the age
// rule (and the day cap, where the situation has one). The qualified ones
// are ordered by: teaches this class, teaches this subject, teaches in this
// grade, fewest covers in the 4 weeks before the date, fewest lessons that
// day, then the teacher's number. Each rule's test and words are its rule
// class's (COnceRule, CBlockedPeriodRule, CAgeRule).
class CCoverRanking {
public:
    explicit CCoverRanking(const CCoverSituation& situation);

    // Every teacher of the school but the lesson's own: the qualified ones
    // first, in rank order, then the others by number, each with his
    // reason. `day` is the lesson's date as it stands.
    std::vector<SCoverCandidate> Rank(const SCoverLesson& lesson, const CCoverDay& day) const;
    // The same, the date's lessons built from the situation.
    std::vector<SCoverCandidate> Rank(const SCoverLesson& lesson) const;

    // Why the teacher may not cover the lesson on the day as it stands;
    // empty when he may.
    std::string Refusal(const std::string& teacherId, const SCoverLesson& lesson,
                        const CCoverDay& day) const;

    // Whether candidate a ranks before b (both qualified).
    static bool RanksBefore(const SCoverCandidate& a, const SCoverCandidate& b);

private:
    const CCoverSituation& m_situation;
};
