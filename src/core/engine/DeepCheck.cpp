#include "engine/DeepCheck.h"

#include "engine/CompleteSearch.h"
#include "engine/ExactSearch.h"
#include "engine/FixedLessonPlacement.h"
#include "engine/RelaxationSearch.h"
#include "engine/RepairSearch.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "foundation/Clock.h"
#include "foundation/TextRules.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"

#include <cstdint>

CDeepCheck::CDeepCheck(const SRunSettings& settings)
    : m_settings(settings)
{
}

CDeepCheck::EVerdict CDeepCheck::Run(const Say& say)
{
    IClock& clock = *m_settings.clock;
    CCourse course(*m_settings.dialog, clock, CCourse::EStart::Empty);
    CTecher_Course assignments(*m_settings.dialog, clock);
    course.DeleteAll();
    if (const SFixedLesson* refused = PlaceFixedLessons(course, assignments)) {
        say(wug::Format("%s 第%d行: 固定课程放不进课程表, 无法完整搜索", CFixedLessons::kFileName, refused->line));
        return EVerdict::Refused;
    }
    CSchoolModel model;
    std::string problem;
    if (!model.Build(course, assignments, clock.CurrentYear(), problem)) {
        say(problem + ", 无法完整搜索");
        return EVerdict::Refused;
    }

    const int limit = m_settings.timeLimitSeconds;
    const std::int64_t start = clock.WallMilliseconds();
    const std::int64_t deadline = limit > 0 ? start + std::int64_t {limit} * 1000 : -1;
    std::int64_t nextReport = start + wug::search::kProgressEveryMs;
    bool stopped = false;
    auto searching = [&](const std::string& stage, auto figures) {
        return [&, stage, figures] {
            const std::int64_t now = clock.WallMilliseconds();
            const bool inTime = deadline < 0 || now < deadline;
            if (now >= nextReport && inTime && m_settings.KeepsRunning()) {
                nextReport = now + wug::search::kProgressEveryMs;
                std::string line = wug::search::Progress(
                    stage, static_cast<double>(now - start) / 1000.0, limit, std::string());
                if (m_settings.verbose)
                    line += figures();
                say(line);
            }
            if (!m_settings.KeepsRunning()) {
                stopped = true;
                return false;
            }
            return inTime;
        };
    };
    auto unfinished = [&] { return stopped ? std::string("已停止") : wug::Format("超过时限%d秒", limit); };

    say(wug::Format("完整搜索: 全校%d节课, 已放入固定课程%zu节", model.CellCount(),
                    course.FixedLessons().Lessons().size()));
    // The repair's fullest timetable first: it decides most schools at
    // once, and the searches start from it, the complete one on the
    // classes it leaves short before the whole school (in a fraction of
    // the memory), and those for a change, near which a timetable with a
    // rule let go is found in a fraction of the time.
    CRepairSearch repair(model, static_cast<std::uint64_t>(clock.CalendarSeconds()));
    auto deciding = searching("完整搜索", [] { return std::string(); });
    const bool repaired =
        repair.Run(model.InitialPlacement(), [&](int) { return !repair.Stalled() && deciding(); });
    CExactSearch::EVerdict verdict = CExactSearch::EVerdict::Stopped;
    std::vector<int> proofClasses;
    if (repaired) {
        verdict = CExactSearch::EVerdict::Found;
    } else if (deciding()) {
        // Its formula goes before the one of the reason is written.
        CCompleteSearch exact(model);
        verdict = exact.Run(repair.Best(), searching("完整搜索", [&] {
                                return wug::search::Figures(exact.Variables(), exact.Clauses());
                            }));
        proofClasses = exact.ProofClasses();
    }
    if (verdict == CExactSearch::EVerdict::Found) {
        say("完整搜索: 按现有的排课规则和任课安排排得出完整的课程表");
        return EVerdict::TimetableExists;
    }
    if (verdict == CExactSearch::EVerdict::Stopped) {
        say("完整搜索未能判定能否排出完整的课程表(" + unfinished() + ")");
        return EVerdict::Undecided;
    }
    say("完整搜索已证明: 按现有的排课规则和任课安排排不出完整的课程表");
    CRelaxationSearch relaxation(model);
    const SRelaxationResult why = relaxation.Run(
        searching("找最小的改动", [&] { return wug::search::Figures(relaxation.Variables(), relaxation.Clauses()); }),
        repair.Best(), proofClasses);
    for (const std::string& line : wug::search::ReasonLines(model, why, unfinished()))
        say(line);
    return EVerdict::NoTimetable;
}
