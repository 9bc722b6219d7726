#pragma once

#include "foundation/Vocabulary.h"

#include <compare>
#include <string>

// One rule of the school that the clerk can change in the data files,
// as the complete search lets go of it when it looks for the reason why
// no timetable exists. A limit is let go by one: the relaxed rule allows
// one class (or lesson) more, not any number.
struct SRuleSwitch {
    enum class EKind {
        PESchoolCap,    // most classes of the school at 体育 at once
        PEGradeCap,     // most classes of one grade at 体育 at once
        MusicCap,       // most classes of the school at 音乐 at once
        AgeRuleMen,     // the lessons a day of older men teachers
        AgeRuleWomen,   // the lessons a day of older women teachers
        MenPeriods,     // the periods men teachers may not teach
        WomenPeriods,   // the periods women teachers may not teach
        BlockedPeriods, // a teacher's blocked periods (JSSJYS.txt); index: teacher
        SubjectPeriods, // the periods a subject may use; index: subject
        FixedLesson,    // a fixed lesson (GDKC.txt); index: unit
        // The lessons a week of a subject in the classes of a grade (its
        // liberal-arts classes apart), one fewer; index: the first class
        // subject of them.
        WeeklyLessons,
        // A break of the double lesson table (LTYS.txt) that no double
        // lesson spans; index: the period it follows.
        DoubleBreak,
        // The double lessons a week of a subject in the classes of a grade
        // (its liberal-arts classes apart), one fewer: two single lessons
        // instead; index: the first class subject of them.
        FewerDoubles,
        // A teacher's most lessons a day, or in a row, of the teacher day
        // caps (JSRKL.txt), one more; index: teacher.
        TeacherDayCap,
        TeacherRowCap,
        // A pair of teachers who never teach at the same period (JSHC.txt);
        // index: the pair, in the table's order.
        ExclusivePair,
    };
    EKind kind = EKind::PESchoolCap;
    int index = -1; // -1 for a rule of the whole school or of a sex

    auto operator<=>(const SRuleSwitch&) const = default;
    bool operator==(const SRuleSwitch&) const = default;
    // The rules that say in which periods a lesson may stand.
    bool IsPeriodRule() const
    {
        return kind == EKind::MenPeriods || kind == EKind::WomenPeriods || kind == EKind::BlockedPeriods
            || kind == EKind::SubjectPeriods;
    }
};

// A rule to loosen, with what a timetable under the loosened rule needs
// from it: for a period rule, the periods it must allow (0 when unknown);
// for the age rule, by how many lessons a day (one edit of its count,
// however many steps).
struct SRuleChange {
    SRuleSwitch rule;
    wug::WeekMask periods = 0;
    int steps = 1;

    bool operator==(const SRuleChange&) const = default;
};
