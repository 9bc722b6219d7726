#include "engine/OptimiseRun.h"

#include "engine/DataSet.h"
#include "engine/RunStart.h"
#include "engine/TimetableAudit.h"
#include "engine/TimetableSave.h"

#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "foundation/LogLine.h"
#include "foundation/RunViewer.h"
#include "foundation/UserDialog.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"
#include "timetable/SaveQuestion.h"

#include <memory>

namespace {

void Log(const SRunContext& context, const std::string& text)
{
    wug::LogLine(context.viewer, context.dialog, text, wug::colour::kError);
}

// Why the timetable read is not optimised, logged; ERunRefusal::None when
// it may be.
ERunRefusal Refuse(const SRunContext& context, CCourse& course, const CDataSet& data)
{
    const CTecher_Course& assignments = data.assignments;
    if (course.IsReadDamaged()) {
        // Only part of the timetable was read: optimising and saving that
        // part would replace the whole file with it.
        Log(context, "课程表文件(" + course.GetPath() + ")已损坏, 未优化, 文件保持不变");
        return ERunRefusal::DamagedTimetable;
    }
    const CRunStart start(data, context.clock.CurrentYear());
    if (!start.MayStart()) {
        for (const std::string& line : start.RefusalLines(", 未优化, 课程表文件保持不变"))
            Log(context, line);
        return ERunRefusal::Blocking;
    }
    // A timetable that no longer fits the data (a teacher, a lesson count
    // or an assignment changed since) is shown as it is, but an
    // optimisation would save it again as if it were sound.
    const std::vector<std::string> faults = AuditRules(course, assignments);
    if (!faults.empty()) {
        for (const std::string& fault : faults)
            Log(context, "课程表不符合现在的数据: " + fault);
        Log(context, "课程表文件(" + course.GetPath() + ")有" + std::to_string(faults.size())
                          + "处不符合现在的学校数据或排课规则, 未优化, 文件保持不变; 请重新生成课程表");
        return ERunRefusal::UnfitTimetable;
    }
    return ERunRefusal::None;
}

SRunResult RunOn(const CDataSet* given, const SRunOptions& options, const SRunContext& context);

} // namespace

SRunResult OptimiseRun(const SRunOptions& options, const SRunContext& context)
{
    return RunOn(nullptr, options, context);
}

SRunResult OptimiseRun(const CDataSet& data, const SRunOptions& options, const SRunContext& context)
{
    return RunOn(&data, options, context);
}

namespace {

// The run on the tables `given`, or on those it reads itself.
SRunResult RunOn(const CDataSet* given, const SRunOptions& options, const SRunContext& context)
{
    SRunResult result;
    IUserDialog& dialog = context.dialog;
    IRunViewer* viewer = context.viewer;
    if (viewer) {
        viewer->SetMode(100);
        viewer->ShowProgress(0);
    }
    std::unique_ptr<const CDataSet> read;
    if (!given)
        read = std::make_unique<const CDataSet>(dialog, context.clock);
    const CDataSet& data = given ? *given : *read;
    // The rules an exchange must keep come from the data files: read in
    // part, they would let exchanges break them.
    const std::vector<std::string> unread = data.ReadProblems();
    if (!unread.empty()) {
        for (const std::string& problem : unread)
            Log(context, "数据文件未能完整读入: " + problem);
        Log(context, "数据文件有缺失或损坏, 未优化, 课程表文件保持不变");
        result.refused = true;
        result.refusal = ERunRefusal::UnreadData;
        if (viewer) {
            viewer->RunEnded();
            viewer->ShowProgress(2);
            viewer->SetMode(1);
        }
        return result;
    }
    CCourse course(data.Tables(), dialog, context.clock);
    result.timetableRead = course.IsValid();
    result.refusal = Refuse(context, course, data);
    if (result.refusal != ERunRefusal::None) {
        result.refused = true;
        if (viewer)
            viewer->RunEnded();
    } else {
        result.exchanges = course.Optimise(viewer, options.pauseMs, context.running);
        result.stopped = !context.KeepsRunning();
        if (viewer)
            viewer->RunEnded();
        // A stopped optimisation offers No first: what it did is only part
        // of what it would have done. A timetable without a lesson is not
        // offered at all.
        const int lessons = course.CountLessons();
        if (lessons == 0) {
            Log(context, CSaveQuestion::NothingToSave());
            result.nothingToSave = true;
        } else if (CSaveQuestion(!result.stopped, nullptr, lessons,
                                 CSaveQuestion::LessonsOnDisk(data.Tables(), context.clock))
                       .Ask(dialog)) {
            CTimetableSave::SaveAfterRun(context, data.Fingerprint(), course, data.assignments,
                                         CTimetableSave::EFailure::Reported, result);
        }
    }
    if (viewer) {
        viewer->ShowProgress(2);
        viewer->SetMode(1);
    }
    return result;
}

} // namespace
