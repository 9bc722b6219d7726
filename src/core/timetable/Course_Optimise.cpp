// The optimiser: exchanges within a day so that the main subjects come first.
#include "timetable/Course.h"

#include "foundation/Clock.h"
#include "foundation/LogLine.h"
#include "foundation/TextRules.h"
#include "rules/DoubleRule.h"
#include "timetable/Course_Element.h"
#include "timetable/MoveJudge.h"
#include "timetable/TrialPlacement.h"

#include <utility>

namespace {

constexpr int kRuleThreshold = 1;

bool InWeek(int day, int period)
{
    return wug::IsSlot(day, period);
}

} // namespace

bool CCourse::CanSwap(int grade, int classNo, int d1, int p1, int d2, int p2)
{
    CCourse_Element* element = nullptr;
    if (!InWeek(d1, p1) || !InWeek(d2, p2) || !FindTimetable(grade, classNo, element))
        return false;
    SCourseCell& c1 = element->Cell(d1, p1);
    SCourseCell& c2 = element->Cell(d2, p2);
    const std::string t1 = c1.TeacherId, s1 = c1.Subject;
    const std::string t2 = c2.TeacherId, s2 = c2.Subject;
    // A double lesson is never moved by the optimiser.
    const CDoubleRule doubles(m_Rules);
    auto wanted = [&](const std::string& subject) {
        return doubles.Exact() ? DoublesWanted(grade, classNo, subject) : 0;
    };
    if (doubles.InDouble(*element, d1, p1, wanted(s1)) || doubles.InDouble(*element, d2, p2, wanted(s2)))
        return false;
    if (m_Rules.IsFixed(grade, classNo, d1, p1) || m_Rules.IsFixed(grade, classNo, d2, p2))
        return false;
    if (t1 == t2 && s1 == s2)
        return false;

    CTrialPlacement trial(c1, c2);
    trial.SecondIntoFirst();
    if (!CheckMove(grade, classNo, d2, p2, t1, s1, kRuleThreshold))
        return false;
    trial.FirstIntoSecond();
    return CheckMove(grade, classNo, d1, p1, t2, s2, kRuleThreshold);
}

bool CCourse::MarkSwapTargets(int grade, int classNo, int day, int period)
{
    CCourse_Element* element = nullptr;
    if (!InWeek(day, period) || !FindTimetable(grade, classNo, element))
        return false;
    // Every cell of the week, by the test that names the refusals.
    CMoveJudge judge(*this);
    for (int f = 1; f <= wug::kDayCount; ++f)
        for (int e = 1; e <= wug::kPeriodCount; ++e)
            element->Cell(f, e).Mark = judge.MayExchange(grade, classNo, day, period, f, e) ? 1 : 0;
    return true;
}

// One day's search of a pass; true when an exchange was made.
bool CCourse::OptimiseDay(CCourse_Element& element, int day, IRunViewer* viewer, int pauseMs)
{
    // The day does not change until an exchange ends the search.
    int ranks[8] = {};
    for (int p = 1; p <= wug::kPeriodCount; ++p)
        ranks[p] = m_CourseNum.GetSubjectRank(element.Cell(day, p).Subject);
    for (int p1 = 1; p1 <= wug::kPeriodCount; ++p1)
        for (int p2 = 1; p2 <= wug::kPeriodCount; ++p2) {
            if (p2 == p1)
                continue;
            const int rank1 = ranks[p1];
            const int rank2 = ranks[p2];
            const bool laterRanksLower = p2 > p1 ? rank2 < rank1 : rank1 < rank2;
            if (!laterRanksLower
                || !CanSwap(element.m_nGradeNo, element.m_nClassNo, day, p1, day, p2))
                continue;
            SCourseCell& c1 = element.Cell(day, p1);
            SCourseCell& c2 = element.Cell(day, p2);
            const std::string s1 = c1.Subject, s2 = c2.Subject;
            std::swap(c1.TeacherId, c2.TeacherId);
            std::swap(c1.Subject, c2.Subject);
            if (viewer) {
                const std::string text = wug::Format(
                    "年级:%d,班级:%d(星期:%d,节数:%d,课程:%s)<->(星期:%d,节数:%d,课程:%s)",
                    element.m_nGradeNo, element.m_nClassNo, day, p1, s1.c_str(), day, p2,
                    s2.c_str());
                wug::LogLine(viewer, m_dialog, text, wug::colour::kPlaced);
                m_clock.Pause(pauseMs);
            }
            return true;
        }
    return false;
}

int CCourse::Optimise(IRunViewer* viewer, int pauseMs, const std::atomic<int>& running)
{
    int exchanges = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < GetCount(); ++i) {
            CCourse_Element& element = *At<CCourse_Element>(i);
            for (int day = 1; day <= wug::kDayCount; ++day) {
                // Without a viewer an exchange ends the day's search.
                while (running.load() != 0 && OptimiseDay(element, day, viewer, pauseMs)) {
                    ++exchanges;
                    if (!viewer)
                        break;
                }
            }
        }
    return exchanges;
}
