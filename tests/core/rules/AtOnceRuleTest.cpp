#include "rules/AtOnceRule.h"

#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace school_files;
using ELimit = CAtOnceRule::ELimit;

// Two classes in each of 初一 and 初二, with 体育 and 音乐 of their own teachers.
SSchool School(int level, int peSchool, int peGrade, int music)
{
    SSchool s;
    s.classes = {2, 2, 0, 0, 0, 0};
    s.lessons["体育"] = {1, 1};
    s.lessons["音乐"] = {1, 1};
    s.teachers = {{"A", "甲"}, {"B", "乙"}, {"C", "丙"}, {"D", "丁"}, {"M", "戊"}, {"N", "己"}};
    s.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1},
                     {"C", "丙", 2, 1, "体育", 1}, {"D", "丁", 2, 2, "体育", 1},
                     {"M", "戊", 1, 1, "音乐", 1}, {"N", "己", 1, 2, "音乐", 1}};
    s.other.peLevel = level;
    s.other.musicLevel = level;
    s.other.peSchoolMax = peSchool;
    s.other.peGradeMax = peGrade;
    s.other.musicSchoolMax = music;
    return s;
}

std::string Names(const CAtOnceRule::SLimits& limits)
{
    std::string names;
    for (const auto& at : limits)
        names += (at.which == ELimit::PEGrade ? "grade" : at.which == ELimit::PESchool ? "school" : "music")
            + std::to_string(at.cap) + " ";
    return names;
}

TEST(AtOnceRuleTest, EveryJudgeSeesTheSameLimitsInTheSameOrder)
{
    const struct {
        int level, peSchool, peGrade, music;
        const char* pe;
        const char* musicLimits;
        const char* walk; // classes placed in Monday's first period, then whether one more 体育 of 初一 fits
    } cases[] = {
        {1, 3, 1, 1, "grade1 school3 ", "music1 ", "refused"},
        {1, 3, 2, 1, "grade2 school3 ", "music1 ", "allowed"},
        {1, 2, 2, 1, "grade2 school2 ", "music1 ", "refused"},
        {0, 1, 1, 1, "", "", "allowed"}, // a level below the run's: no limit binds
    };
    for (const auto& c : cases) {
        CTempDataFolder folder;
        WriteSchool(folder, School(c.level, c.peSchool, c.peGrade, c.music));
        folder.Write("COURSE.txt", kEmptyTimetable);
        CScriptedDialog quiet;
        CFakeClock clock;
        CCourse course(quiet, clock);
        const CAtOnceRule rule(course.Rules(), wug::kBindingLevel);
        EXPECT_EQ(Names(rule.LimitsOf(true, false)), c.pe) << c.pe;
        EXPECT_EQ(Names(rule.LimitsOf(false, true)), c.musicLimits) << c.pe;
        EXPECT_EQ(Names(rule.LimitsOf(false, false)), "");
        // Two classes at 体育 already, one of them of 初一.
        course.SetLesson(1, 1, 1, 1, "A", "体育");
        course.SetLesson(2, 1, 1, 1, "C", "体育");
        const bool allowed =
            CAtOnceRule::Allows(course.Rules(), course, 1, 1, 1, "体育", wug::kBindingLevel);
        EXPECT_EQ(allowed ? "allowed" : "refused", std::string(c.walk)) << c.pe;
        // The repair's test of room agrees with the walk's.
        bool room = true;
        for (const auto& at : rule.LimitsOf(true, false))
            room = room && CAtOnceRule::RoomForOneMore(at.ByGrade() ? 1 : 2, at.cap);
        EXPECT_EQ(room, allowed) << c.pe;
        // 音乐 is limited on its own.
        course.SetLesson(1, 1, 1, 2, "M", "音乐");
        EXPECT_EQ(CAtOnceRule::Allows(course.Rules(), course, 1, 1, 2, "音乐", wug::kBindingLevel), c.level == 0);
    }
}

} // namespace
