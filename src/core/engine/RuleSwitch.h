#pragma once

#include "foundation/Vocabulary.h"

#include <compare>

// One rule of the school that the clerk can change in the data files,
// as the complete search lets go of it when it looks for the reason why
// no timetable exists. A limit is let go by one: the relaxed rule allows
// one class (or lesson) more, not any number.
struct SRuleSwitch {
    enum class EKind {
        PESchoolCap,    // most classes of the school at 体育 at once
        PEGradeCap,     // most classes of one grade at 体育 at once
        MusicCap,       // most classes of the school at 音乐 at once
        DayCap,         // an older teacher's most lessons a day; index: teacher
        SexPeriods,     // the periods a teacher's sex may not teach; index: teacher
        BlockedPeriods, // a teacher's blocked periods (JSSJYS.txt); index: teacher
        SubjectPeriods, // the periods a subject may use; index: subject
        FixedLesson,    // a fixed lesson (GDKC.txt); index: unit
        WeeklyLessons,  // a class's lessons a week of a subject, one fewer; index: class subject
    };
    EKind kind = EKind::PESchoolCap;
    int index = -1; // -1 for a rule of the whole school

    auto operator<=>(const SRuleSwitch&) const = default;
    bool operator==(const SRuleSwitch&) const = default;
    // The rules that say in which periods a lesson may stand.
    bool IsPeriodRule() const
    {
        return kind == EKind::SexPeriods || kind == EKind::BlockedPeriods || kind == EKind::SubjectPeriods;
    }
};

// A rule to loosen, with what a timetable under the loosened rule needs
// from it: for a period rule, the periods it must allow (0 when unknown).
struct SRuleChange {
    SRuleSwitch rule;
    wug::WeekMask periods = 0;

    bool operator==(const SRuleChange&) const = default;
};
