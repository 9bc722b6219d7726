#include "engine/CompletionStage.h"

#include "engine/CompletionPipeline.h"
#include "engine/RepairSearch.h"
#include "engine/RunStop.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "engine/TimetableAudit.h"
#include "foundation/Clock.h"
#include "foundation/LogLine.h"
#include "foundation/TextRules.h"
#include "timetable/Course.h"

namespace {

// Writes the placement, with the teacher of every unit, into the course's
// grid, classes in grade and class order, every class present even when
// empty.
void WritePlacement(CCourse& course, const CSchoolModel& model, const std::vector<int>& placement,
                    const std::vector<int>& teachers)
{
    course.DeleteAll();
    for (const auto& cls : model.Classes())
        course.SetLesson(cls.grade, cls.classNo, 1, 1, "", "");
    const auto& units = model.Units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int first = placement[i];
        if (first < 0)
            continue;
        const auto& unit = units[i];
        const auto& cls = model.Classes()[static_cast<std::size_t>(unit.cls)];
        const std::string& id = model.Teachers()[static_cast<std::size_t>(teachers[i])].id;
        const std::string& subject = model.Subjects()[static_cast<std::size_t>(unit.subject)];
        for (int k = 0; k < unit.size; ++k)
            course.SetLesson(cls.grade, cls.classNo, CSchoolModel::DayOf(first + k),
                             CSchoolModel::PeriodOf(first + k), id, subject);
    }
}

} // namespace

SCompletionResult CompleteTimetable(CCourse& course, const CTecher_Course& assignments,
                                    const SRunOptions& options, const SRunContext& context,
                                    const std::string& why)
{
    IClock& clock = context.clock;
    auto log = [&](const std::string& text, int colour) {
        wug::LogLine(context.viewer, context.dialog, text, colour);
    };
    SCompletionResult result;
    // The time limit counts from here; the stop and the deadline end every search alike.
    CRunStop stop(context.running, clock, options.timeLimitSeconds);

    CSchoolModel model;
    std::string problem;
    if (!model.Build(course, assignments, clock.CurrentYear(), problem)) {
        log(why, wug::colour::kOptimise);
        log(problem + ", 无法补排", wug::colour::kError);
        return result;
    }
    result.totalCells = model.CellCount();
    for (std::size_t i = 0; i < model.Units().size(); ++i)
        if (model.InitialPlacement()[i] >= 0)
            result.cellsBefore += model.Units()[i].size;
    log(wug::Format("%s, 转入补排: 已排%d节, 还有%d节未排", why.c_str(), result.cellsBefore,
                    result.totalCells - result.cellsBefore),
        wug::colour::kOptimise);

    // The repair, the complete search where it gets stuck, and after a
    // proof the reason.
    CCompletionPipeline pipeline(model, options, clock, stop);
    CCompletionPipeline::SWords words;
    words.say = [&](const std::string& line) { log(line, wug::colour::kPlaced); };
    words.repairProgress = [&](int cells, int best, double seconds) {
        return wug::Format("补排中: 已排%d/%d节 (最多%d节), 用时%.1f秒", cells, result.totalCells, best, seconds);
    };
    words.handingOver = [&](const SCompletionOutcome& repaired) {
        log(wug::Format("补排%lld步未能排得更多(最多%d/%d节), 转入完整搜索",
                        static_cast<long long>(CRepairSearch::kStallSteps), repaired.repairCells, result.totalCells),
            wug::colour::kOptimise);
    };
    const SCompletionOutcome outcome = pipeline.Run(CCompletionPipeline::EHandOver::WhenStalled, words);
    using EVerdict = SCompletionOutcome::EVerdict;
    result.stopped = outcome.stopped;
    result.timedOut = outcome.timedOut;
    result.steps = outcome.steps;
    result.cells = outcome.verdict == EVerdict::Found ? result.totalCells : outcome.repairCells;
    const std::vector<int>& placement = outcome.placement;
    const std::vector<int>& teachers = outcome.teachers;
    const bool placedAll = outcome.verdict == EVerdict::Repaired || outcome.verdict == EVerdict::Found;
    const bool byExact = outcome.verdict == EVerdict::Found;
    const bool proven = outcome.verdict == EVerdict::NoTimetable;
    std::vector<std::string> reasonLines;
    if (proven)
        reasonLines = wug::search::ReasonLines(
            model, outcome.why, result.stopped ? "已停止" : wug::Format("超过排课时限%d秒", options.timeLimitSeconds));
    result.proven = proven;
    if (!reasonLines.empty())
        result.proof = reasonLines.front();
    WritePlacement(course, model, placement, teachers);
    result.seconds = stop.ElapsedSeconds();

    if (placedAll) {
        const auto faults = AuditTimetable(course, assignments);
        for (const std::string& fault : faults)
            log("补排结果检查不通过: " + fault, wug::colour::kError);
        result.complete = faults.empty();
        result.seconds = stop.ElapsedSeconds();
        if (result.complete)
            log(wug::Format("补排完成%s: 补排%d节, 全校%d节已全部排完, %lld步, 用时%.3f秒",
                            byExact ? "(完整搜索)" : "", result.cells - result.cellsBefore,
                            result.totalCells, static_cast<long long>(result.steps), result.seconds),
                wug::colour::kOptimise);
        else
            log("补排的课程表不符合排课规则, 这是程序的错误, 请勿使用这个结果", wug::colour::kError);
        return result;
    }
    std::string reason;
    if (proven)
        reason = "完整搜索已证明: 按现有的排课规则和任课安排排不出完整的课程表";
    else if (result.stopped)
        reason = "已停止";
    else if (result.timedOut)
        reason = wug::Format("超过排课时限%d秒", options.timeLimitSeconds);
    else
        reason = "有课无处可排";
    log(wug::Format("补排未完成(%s): 最多排了%d/%d节, 还有%d节未排, %lld步, 用时%.3f秒",
                    reason.c_str(), result.cells, result.totalCells,
                    result.totalCells - result.cells, static_cast<long long>(result.steps),
                    result.seconds),
        wug::colour::kError);
    for (const std::string& line : reasonLines)
        log(line, wug::colour::kError);
    // The lessons the fullest timetable still lacks, for the clerk to look at.
    constexpr std::size_t kNamedAtMost = 10;
    std::vector<std::string> missing;
    std::size_t missingUnits = 0;
    for (std::size_t i = 0; i < model.Units().size(); ++i) {
        if (placement[i] >= 0)
            continue;
        if (++missingUnits > kNamedAtMost)
            continue;
        const auto& u = model.Units()[i];
        missing.push_back(wug::Format(
            "%s%s%s(%s)", model.Classes()[static_cast<std::size_t>(u.cls)].name.c_str(),
            model.Subjects()[static_cast<std::size_t>(u.subject)].c_str(), u.size == 2 ? "连堂" : "",
            model.Teachers()[static_cast<std::size_t>(u.teacher)].name.c_str()));
    }
    if (!missing.empty()) {
        std::string text = "未排的课: ";
        for (std::size_t i = 0; i < missing.size(); ++i)
            text += (i > 0 ? ", " : "") + missing[i];
        if (missingUnits > missing.size())
            text += wug::Format(" 等%zu处", missingUnits);
        log(text, wug::colour::kError);
    }
    for (int unit : outcome.unplaceable) {
        const auto& u = model.Units()[static_cast<std::size_t>(unit)];
        log(wug::Format("%s的%s(教师%s)找不到能排的节次",
                        model.Classes()[static_cast<std::size_t>(u.cls)].name.c_str(),
                        model.Subjects()[static_cast<std::size_t>(u.subject)].c_str(),
                        model.Teachers()[static_cast<std::size_t>(u.teacher)].name.c_str()),
            wug::colour::kError);
    }
    return result;
}
