#include "engine/OptimiseRun.h"

#include "engine/DataFingerprint.h"
#include "engine/DataSet.h"

#include "foundation/DataFolder.h"
#include "foundation/LogLine.h"
#include "foundation/RunViewer.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"

SRunResult OptimiseRun(const SRunSettings& settings)
{
    SRunResult result;
    // What the data files held when the run began to read them.
    const CDataFingerprint fingerprint(CDataFolder::Get());
    IUserDialog& dialog = *settings.dialog;
    IRunViewer* viewer = settings.viewer;
    if (viewer) {
        viewer->SetMode(100);
        viewer->ShowProgress(0);
    }
    // The rules an exchange must keep come from the data files: read in
    // part, they would let exchanges break them.
    const std::vector<std::string> unread = CDataSet::ReadProblems(dialog);
    if (!unread.empty()) {
        for (const std::string& problem : unread)
            wug::LogLine(viewer, dialog, "数据文件未能完整读入: " + problem, wug::colour::kError);
        wug::LogLine(viewer, dialog, "数据文件有缺失或损坏, 未优化, 课程表文件保持不变",
                     wug::colour::kError);
        result.refused = true;
        if (viewer) {
            viewer->RunEnded();
            viewer->ShowProgress(2);
            viewer->SetMode(1);
        }
        return result;
    }
    CCourse course(dialog, *settings.clock);
    result.timetableRead = course.IsValid();
    if (course.IsReadDamaged()) {
        // Only part of the timetable was read: optimising and saving that
        // part would replace the whole file with it.
        wug::LogLine(viewer, dialog,
                     "课程表文件(" + course.GetPath() + ")已损坏, 未优化, 文件保持不变", wug::colour::kError);
        result.refused = true;
        if (viewer)
            viewer->RunEnded();
    } else {
        result.exchanges = course.Optimise(viewer, settings.pauseMs, *settings.running);
        result.stopped = !settings.KeepsRunning();
        if (viewer)
            viewer->RunEnded();
        // A stopped optimisation offers No first: what it did is only part
        // of what it would have done.
        const bool save = result.stopped ? dialog.AskYesNoDefaultNo("是否存盘")
                                         : dialog.AskYesNo("是否存盘");
        if (save) {
            result.saved = fingerprint.AllowsSave(dialog) && course.Save(true);
            result.saveFailed = !result.saved;
            if (!result.saved)
                dialog.Report("存盘失败");
        }
    }
    if (viewer) {
        viewer->ShowProgress(2);
        viewer->SetMode(1);
    }
    return result;
}
