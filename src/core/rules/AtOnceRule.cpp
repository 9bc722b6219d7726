#include "rules/AtOnceRule.h"

#include "foundation/TextRules.h"
#include "rules/ClauseSink.h"
#include "timetable/Course.h"
#include "timetable/PlacementRules.h"

#include <algorithm>

CAtOnceRule::CAtOnceRule()
    : m_peSchool(CPlacementRules::kNoCap)
    , m_peGrade(CPlacementRules::kNoCap)
    , m_music(CPlacementRules::kNoCap)
{
}

CAtOnceRule::CAtOnceRule(const CPlacementRules& rules, int threshold)
    : m_peSchool(rules.PESchoolCap(threshold))
    , m_peGrade(rules.PEGradeCap(threshold))
    , m_music(rules.MusicCap(threshold))
{
}

int CAtOnceRule::Cap(ELimit which) const
{
    switch (which) {
    case ELimit::PESchool:
        return m_peSchool;
    case ELimit::PEGrade:
        return m_peGrade;
    case ELimit::Music:
        break;
    }
    return m_music;
}

bool CAtOnceRule::Binds(ELimit which) const
{
    return Cap(which) < CPlacementRules::kNoCap;
}

bool CAtOnceRule::Allows(const CPlacementRules& rules, const CCourse& course, int grade, int day,
                         int period, const std::string& subject, int threshold)
{
    // The proposed lesson counted with those already in the period.
    if (subject == CPlacementRules::kPESubject) {
        int school = 0;
        int inGrade = 0;
        if (course.CountPEAt(day, period, school) && course.CountGradePEAt(grade, day, period, inGrade)
            && rules.PEViolated(school + 1, inGrade + 1, threshold))
            return false;
    }
    if (subject == CPlacementRules::kMusicSubject) {
        int school = 0;
        if (course.CountMusicAt(day, period, school) && rules.MusicViolated(school + 1, threshold))
            return false;
    }
    return true;
}

std::string CAtOnceRule::MoveRefusal(const CPlacementRules& rules, const CCourse& course, int grade,
                                     const std::string& gradeName, int day, int period,
                                     const std::string& subject, int threshold)
{
    // The limits as Allows tests them, the school's first.
    const CAtOnceRule limits(rules, threshold);
    int school = 0;
    if (subject == CPlacementRules::kPESubject && course.CountPEAt(day, period, school)) {
        int inGrade = 0;
        if (Exceeds(school + 1, limits.Cap(ELimit::PESchool)))
            return wug::Format("%s已有%d个班在上", subject.c_str(), school);
        if (course.CountGradePEAt(grade, day, period, inGrade)
            && Exceeds(inGrade + 1, limits.Cap(ELimit::PEGrade)))
            return wug::Format("%s已有%d个班在上%s", gradeName.c_str(), inGrade, subject.c_str());
    }
    if (subject == CPlacementRules::kMusicSubject && course.CountMusicAt(day, period, school)
        && Exceeds(school + 1, limits.Cap(ELimit::Music)))
        return wug::Format("%s已有%d个班在上", subject.c_str(), school);
    return {};
}

CAtOnceRule::SLimits CAtOnceRule::LimitsOf(bool pe, bool music) const
{
    SLimits limits;
    auto add = [&](ELimit which) {
        if (Binds(which))
            limits.at[limits.count++] = {which, Cap(which)};
    };
    if (pe) {
        add(ELimit::PEGrade);
        add(ELimit::PESchool);
    }
    if (music)
        add(ELimit::Music);
    return limits;
}

void CAtOnceRule::EncodePeriod(IClauseSink& sink, const SPeriod& period) const
{
    constexpr int kNoCap = CPlacementRules::kNoCap;
    const int schoolCap = period.schoolLeft;
    const int gradeCap = m_peGrade;
    const std::vector<int>& gradeCaps = period.gradeLeft;
    const int musicCap = period.musicLeft;
    if (schoolCap < 0 || musicCap < 0
        || (!gradeCaps.empty() && *std::min_element(gradeCaps.begin(), gradeCaps.end()) < 0)) {
        sink.Clause({}); // the classes that stand break a limit already
        return;
    }
    auto gradeLeft = [&](int grade) { return gradeCaps[static_cast<std::size_t>(grade)]; };
    if (gradeCap < kNoCap && schoolCap < kNoCap) {
        // The school's count adds up the grades' counts, which the grade
        // limit needs anyway; with switches each limit may be one more.
        const int schoolRelax = period.relax(ELimit::PESchool);
        const int gradeRelax = period.relax(ELimit::PEGrade);
        const int schoolMost = schoolCap + (schoolRelax != 0 ? 1 : 0);
        std::vector<std::vector<int>> grades;
        for (int grade = 1; grade <= period.grades; ++grade) {
            const int cap = gradeLeft(grade);
            const int most = cap + (gradeRelax != 0 ? 1 : 0);
            auto count = sink.CountAtLeast(period.peCells(grade), std::min(most, schoolMost) + 1);
            sink.LimitCount(count, cap, gradeRelax);
            if (static_cast<int>(count.size()) > most)
                count.resize(static_cast<std::size_t>(most));
            if (!count.empty())
                grades.push_back(std::move(count));
        }
        sink.LimitCount(sink.SumAtLeast(std::move(grades), schoolMost + 1), schoolCap, schoolRelax);
    } else if (schoolCap < kNoCap) {
        sink.AtMost(period.peCells(0), schoolCap, period.relax(ELimit::PESchool));
    } else if (gradeCap < kNoCap) {
        for (int grade = 1; grade <= period.grades; ++grade)
            sink.AtMost(period.peCells(grade), gradeLeft(grade), period.relax(ELimit::PEGrade));
    }
    if (musicCap < kNoCap)
        sink.AtMost(period.musicCells(), musicCap, period.relax(ELimit::Music));
}
