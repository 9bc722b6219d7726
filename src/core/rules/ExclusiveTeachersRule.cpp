/*
 * Keeps two paired teachers from having lessons in the same period, across all the classes of a
 * timetable. The pairs come from the placement rules for a given threshold, which this code passes
 * on without reading it. A single placement is tested by looking through that period in each class
 * for a partner; the solver gets the same rule as clauses over the lessons that could land there;
 * the audit goes over a whole timetable again from its cells. There is no state of its own, so the
 * calls need no order.
 */
#include "rules/ExclusiveTeachersRule.h"

#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/PlacementRules.h"

#include <algorithm>

// A free cell has an empty teacher number and must not match, even if the partner list held an
// empty entry.
bool CExclusiveTeachersRule::IsPartner(const std::vector<std::string>& partners, const std::string& cellTeacher)
{
    return !cellTeacher.empty() && std::find(partners.begin(), partners.end(), cellTeacher) != partners.end();
}

// Stops at the first class found, and returns its index for GetTimetableAt, not a class number.
// `partner` is written only on a match, so a caller must not read it after -1. A teacher without
// partners, or a period outside the week, also gives -1.
int CExclusiveTeachersRule::PartnerBusyIn(const CPlacementRules& rules, const CCourse& course,
                                          const std::string& teacherId, int day, int period, int threshold,
                                          std::string* partner)
{
    const std::vector<std::string>& partners = rules.PartnersOf(teacherId, threshold);
    if (partners.empty() || !wug::IsSlot(day, period))
        return -1;
    for (int i = 0; i < course.GetCount(); ++i) {
        const std::string& cellTeacher = course.GetTimetableAt(i)->Cell(day, period).TeacherId;
        if (IsPartner(partners, cellTeacher)) {
            if (partner)
                *partner = cellTeacher;
            return i;
        }
    }
    return -1;
}

void CExclusiveTeachersRule::EncodePeriod(IClauseSink& sink, const std::vector<int>& first,
                                          const std::vector<int>& second, bool firstBusy, bool secondBusy, int relax)
{
    // Takes the literals by value, so the switch can be added without touching the caller's list.
    // It is added as a positive literal: a true switch meets the clause and lets the pair go.
    auto clause = [&](std::vector<int> lits) {
        if (relax != 0)
            lits.push_back(relax);
        sink.Clause(lits);
    };
    // Both lessons already stand and no literal can move them, so the clause holds the switch
    // alone. Without a switch it is empty, which tells the sink there is no timetable.
    if (firstBusy && secondBusy) {
        clause({});
        return;
    }
    // One teacher is already there for certain, so each possible lesson of the other is denied by
    // itself, with no need for pairs.
    if (firstBusy || secondBusy) {
        for (const int lit : firstBusy ? second : first)
            clause({-lit});
        return;
    }
    // With first {3}, second {5, 6} and switch 9 this writes (-3, -5, 9) and (-3, -6, 9). A
    // literal found in both lists is passed over, since its clause would forbid that lesson
    // outright.
    for (const int a : first)
        for (const int b : second)
            if (a != b)
                clause({-a, -b});
}

std::vector<std::string> CExclusiveTeachersRule::Audit(const CCourse& course, int threshold)
{
    std::vector<std::string> texts;
    auto named = [&](const std::string& id) {
        std::string name;
        course.Teachers().GetName(id, name);
        return Teacher(name, id);
    };
    for (const auto& [first, second] : course.Rules().ExclusivePairs(threshold))
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                bool firstBusy = false;
                bool secondBusy = false;
                // The two lessons may stand in different classes, so the flags gather over all the
                // classes before they are compared. A pair gets one text a period, however many
                // classes are involved.
                for (int i = 0; i < course.GetCount(); ++i) {
                    const std::string& id = course.GetTimetableAt(i)->Cell(day, period).TeacherId;
                    firstBusy = firstBusy || id == first;
                    secondBusy = secondBusy || id == second;
                }
                if (firstBusy && secondBusy)
                    texts.push_back(wug::Format("%s与%s在%s%s都有课, %s", named(first).c_str(),
                                                named(second).c_str(), wug::DayName(day).c_str(),
                                                wug::PeriodName(period).c_str(), FaultWords()));
            }
    return texts;
}

// Without a name the number alone still identifies the teacher in the message.
std::string CExclusiveTeachersRule::Teacher(const std::string& name, const std::string& teacherId)
{
    return name.empty() ? "教师(编号" + teacherId + ")" : name + "(" + teacherId + ")";
}

std::string CExclusiveTeachersRule::Rule(const std::string& first, const std::string& second)
{
    return std::string(Name()) + "中的" + first + "与" + second;
}

std::string CExclusiveTeachersRule::Change(const std::string& first, const std::string& second)
{
    return std::string("在") + Name() + "中取消" + first + "与" + second + "(两位教师可以同时上课)";
}

std::string CExclusiveTeachersRule::MoveRefusal(const std::string& teacher, const std::string& partner,
                                                const std::string& className)
{
    return teacher + "与" + partner + "教师互斥, " + partner + "这一节在" + className + "上课";
}
