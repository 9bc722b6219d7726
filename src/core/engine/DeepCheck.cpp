#include "engine/DeepCheck.h"

#include "engine/CompletionPipeline.h"
#include "engine/DataSet.h"
#include "engine/FixedLessonPlacement.h"
#include "engine/RunStop.h"
#include "engine/SchoolModel.h"
#include "engine/SearchWords.h"
#include "foundation/Clock.h"
#include "foundation/TextRules.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"

CDeepCheck::CDeepCheck(CDataSet& data, const SRunOptions& options, const SRunContext& context)
    : m_data(data)
    , m_options(options)
    , m_context(context)
{
}

CDeepCheck::EVerdict CDeepCheck::Run(const Say& say)
{
    IClock& clock = m_context.clock;
    CCourse course(m_data.Tables(), m_context.dialog, clock, CCourse::EStart::Empty);
    CTecher_Course& assignments = m_data.assignments;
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

    const int limit = m_options.timeLimitSeconds;
    CRunStop stop(m_context.running, clock, limit);
    say(wug::Format("完整搜索: 全校%d节课, 已放入固定课程%zu节", model.CellCount(),
                    course.FixedLessons().Lessons().size()));
    // The repair's fullest timetable first: it decides most schools at
    // once, and the searches start from it, the complete one on the
    // classes it leaves short before the whole school (in a fraction of
    // the memory), and those for a change, near which a timetable with a
    // rule let go is found in a fraction of the time.
    CCompletionPipeline pipeline(model, m_options, clock, stop);
    CCompletionPipeline::SWords words;
    words.say = say;
    words.repairProgress = [&](int, int, double seconds) {
        return wug::search::Progress("完整搜索", seconds, limit, std::string());
    };
    words.proven = [&] { say("完整搜索已证明: 按现有的排课规则和任课安排排不出完整的课程表"); };
    const SCompletionOutcome outcome = pipeline.Run(CCompletionPipeline::EHandOver::WhenShort, words);
    const std::string unfinished = outcome.stopped ? std::string("已停止") : wug::Format("超过时限%d秒", limit);
    switch (outcome.verdict) {
    case SCompletionOutcome::EVerdict::Repaired:
    case SCompletionOutcome::EVerdict::Found:
        say("完整搜索: 按现有的排课规则和任课安排排得出完整的课程表");
        return EVerdict::TimetableExists;
    case SCompletionOutcome::EVerdict::Undecided:
        say("完整搜索未能判定能否排出完整的课程表(" + unfinished + ")");
        return EVerdict::Undecided;
    case SCompletionOutcome::EVerdict::NoTimetable:
        break;
    }
    for (const std::string& line : wug::search::ReasonLines(model, outcome.why, unfinished))
        say(line);
    return EVerdict::NoTimetable;
}
