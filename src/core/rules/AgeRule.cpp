#include "rules/AgeRule.h"

#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "foundation/TextRules.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/PlacementRules.h"

bool CAgeRule::Allows(const CPlacementRules& rules, const CCourse& course, const std::string& teacherId,
                      int day, int threshold)
{
    int count = 0;
    return !(rules.AgeOf(teacherId) > 0 && course.CountTeacherDay(teacherId, day, count)
             && rules.DayLoadViolated(teacherId, count + 1, threshold)); // the proposed lesson counted
}

bool CAgeRule::AllowsDay(const CPlacementRules& rules, const std::string& teacherId, int lessons,
                         int threshold)
{
    return !(rules.AgeOf(teacherId) > 0 && rules.DayLoadViolated(teacherId, lessons, threshold));
}

int CAgeRule::DayCap(const CPlacementRules& rules, const std::string& teacherId, int threshold)
{
    return rules.DayCap(teacherId, threshold);
}

bool CAgeRule::Binds(int dayCap)
{
    return dayCap < CPlacementRules::kNoCap;
}

void CAgeRule::EncodeDay(IClauseSink& sink, const std::function<std::vector<int>(int period)>& cellsAt,
                         int most, const std::function<int()>& relax)
{
    // Counted by the periods he teaches: a lesson in a period marks it.
    std::vector<int> busy;
    for (int p = 1; p <= CPlacementRules::kPeriods; ++p) {
        const std::vector<int> cells = cellsAt(p);
        if (cells.empty())
            continue;
        if (cells.size() == 1) {
            busy.push_back(cells[0]);
            continue;
        }
        const int marked = sink.NewVar();
        for (const int cell : cells)
            sink.Clause({-cell, marked});
        busy.push_back(marked);
    }
    if (most < 0)
        sink.Clause({}); // the classes that stand break it already
    else
        sink.AtMost(busy, most, relax());
}

SRuleSwitch CAgeRule::SwitchOf(const std::string& sex)
{
    return {sex == CSex_Limit::kMale ? SRuleSwitch::EKind::AgeRuleMen : SRuleSwitch::EKind::AgeRuleWomen, -1};
}

const char* CAgeRule::SexOf(SRuleSwitch::EKind kind)
{
    return kind == SRuleSwitch::EKind::AgeRuleMen ? CSex_Limit::kMale : CSex_Limit::kFemale;
}

std::string CAgeRule::Name(SRuleSwitch::EKind kind, int dayCap)
{
    return wug::Format("%s教师的年龄约束(每天最多%d节)", SexOf(kind), dayCap);
}

std::string CAgeRule::Change(SRuleSwitch::EKind kind, int dayCap, const std::string& older)
{
    // The rule refuses the lesson that reaches its count: a cap of n is
    // the count n + 1.
    return wug::Format("把年龄约束中%s教师不能连排的节数从%d改为%d(%s, 每天可多上1节)", SexOf(kind), dayCap + 1,
                       dayCap + 2, older.c_str());
}

std::string CAgeRule::OlderTeacher(const std::string& name, int age)
{
    return wug::Format("%s%d岁", name.c_str(), age);
}

std::string CAgeRule::WeekWords(int age, int dayCap, int capacity)
{
    return wug::Format("%d岁每天最多%d节, 一周最多能上%d节", age, dayCap, capacity);
}

std::string CAgeRule::TooManyWords(const std::string& who, int age, int dayCap, int lessons)
{
    return wug::Format("教师%s(%d岁)每天最多只能上%d节课, 每周却至少要上%d节", who.c_str(), age, dayCap, lessons);
}

const char* CAgeRule::FileName()
{
    return COther_Limit::kFileName;
}

std::string CAgeRule::MoveRefusal(const std::string& teacher, int age, const std::string& dayName,
                                  int lessons, int dayCap)
{
    return wug::Format("%s%d岁, %s已有%d节课, 年龄约束下每天最多上%d节", teacher.c_str(), age,
                       dayName.c_str(), lessons, dayCap);
}

std::string CAgeRule::FixedLessonRefusal(int dayCap)
{
    return wug::Format("年龄约束下这位教师每天最多上%d节课", dayCap);
}
