#include "RunCommand.h"

#include "ConsoleViewer.h"
#include "ExitStatus.h"
#include "engine/DataSet.h"

#include "engine/GenerateRun.h"
#include "engine/OptimiseRun.h"
#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/SeededClock.h"
#include "foundation/SystemClock.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// wug-cli's stop flag: set while a run goes on, cleared by Ctrl+C.
std::atomic<int> g_cliRunning {0};

extern "C" void StopOnInterrupt(int)
{
    g_cliRunning.store(0); // lock-free: safe in a signal handler
}

// Ctrl+C stops the run at its next step, as the stop button does.
class CInterruptAsStop {
public:
    CInterruptAsStop()
    {
        struct sigaction action {};
        action.sa_handler = StopOnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_old);
    }
    ~CInterruptAsStop() { sigaction(SIGINT, &m_old, nullptr); }

private:
    struct sigaction m_old {};
};

// How the summary line of a run ends: what became of its save.
const char* SaveWords(const SRunResult& result)
{
    if (result.saved)
        return ", 已存盘";
    if (result.saveRefused)
        return ", 不符合排课规则, 未存盘";
    return result.saveFailed ? ", 存盘失败" : ", 未存盘";
}

// A complete timetable saved (or not asked to be) is done; a refusal, a
// proof and a failed save fail; a run stopped or out of time before it
// was decided is undecided.
EExitStatus GenerateStatus(const SRunResult& result)
{
    if (result.complete)
        return result.saveFailed ? EExitStatus::Failed : EExitStatus::Done;
    if (result.refused || result.proven)
        return EExitStatus::Failed;
    return result.stopped || result.timedOut ? EExitStatus::Undecided : EExitStatus::Failed;
}

} // namespace

CRunCommand::CRunCommand(const CCliOptions& options, IUserDialog& dialog)
    : m_options(options)
    , m_dialog(dialog)
{
}

int CRunCommand::Generate()
{
    // From the reading of the data to the save, nobody else writes them.
    const CSchoolLock lock(CDataFolder::Get(), CSchoolLock::kGenerate);
    if (!lock.IsHeld()) {
        std::fprintf(stderr, "wug-cli: %s, 未排课\n", lock.Refusal().c_str());
        return 1;
    }
    std::unique_ptr<IClock> clock;
    if (m_options.seed)
        clock = std::make_unique<CSeededClock>(*m_options.seed, CSystemClock().CurrentYear());
    else
        clock = std::make_unique<CSystemClock>();
    // The tables are read once, here; the run takes them as they are.
    CDataSet data(m_dialog, *clock);
    if (!data.AllValid()) {
        std::fprintf(stderr, "wug-cli: 有数据文件不能读入, 未排课\n");
        return 2;
    }
    CConsoleViewer viewer(stdout, m_options.quiet);
    SRunOptions options;
    options.pauseMs = m_options.pauseMs;
    options.timeLimitSeconds = m_options.timeLimitSeconds;
    options.verbose = m_options.verbose;
    if (m_options.stallRollbacks)
        options.stallRollbacks = *m_options.stallRollbacks;
    const SRunContext context(m_dialog, *clock, g_cliRunning, &viewer);

    const auto start = std::chrono::steady_clock::now();
    SRunResult result;
    {
        CInterruptAsStop interrupt;
        g_cliRunning.store(1);
        result = GenerateRun(data, options, context);
        g_cliRunning.store(0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: 深度 %d (最深 %d), 排课 %lld 节, 回滚 %lld 次, 补排 %lld 节 (第二阶段 %.3f 秒), "
                "优化交换 %lld 次, 用时 %.3f 秒%s\n",
                result.complete ? "排课完成" : (result.refused ? "拒绝排课" : "排课未完成"),
                result.depth, result.bestDepth, static_cast<long long>(result.placed),
                static_cast<long long>(result.rollbacks),
                static_cast<long long>(result.completionCells), result.completionSeconds,
                static_cast<long long>(result.exchanges), seconds, SaveWords(result));
    // Said even when quiet: a proof is the run's answer, not a step of it.
    if (result.proven && !result.complete)
        std::printf("已证明排不出: %s\n", result.proof.c_str());
    return ExitCode(GenerateStatus(result));
}

int CRunCommand::Optimise()
{
    const CSchoolLock lock(CDataFolder::Get(), CSchoolLock::kOptimise);
    if (!lock.IsHeld()) {
        std::fprintf(stderr, "wug-cli: %s, 未优化\n", lock.Refusal().c_str());
        return 1;
    }
    CSystemClock clock;
    const CDataSet data(m_dialog, clock);
    if (!data.AllValid()) {
        std::fprintf(stderr, "wug-cli: 有数据文件不能读入, 未优化\n");
        return 2;
    }
    CConsoleViewer viewer(stdout, m_options.quiet);
    SRunOptions options;
    options.pauseMs = m_options.pauseMs;
    const SRunContext context(m_dialog, clock, g_cliRunning, &viewer);
    SRunResult result;
    {
        CInterruptAsStop interrupt;
        g_cliRunning.store(1);
        result = OptimiseRun(data, options, context);
        g_cliRunning.store(0);
    }
    switch (result.refusal) {
    case ERunRefusal::None:
        break;
    case ERunRefusal::UnreadData:
        std::printf("未优化: 数据文件有缺失或损坏, 未存盘\n");
        return 2;
    case ERunRefusal::DamagedTimetable:
        std::printf("未优化: 课程表文件已损坏, 未存盘\n");
        return 2;
    case ERunRefusal::NowhereToSave:
        std::printf("未优化: 课程表文件不是普通文件, 无处存盘\n");
        return 2;
    case ERunRefusal::Blocking:
        std::printf("未优化: 数据有必须改正的问题, 未存盘\n");
        return 1;
    case ERunRefusal::UnfitTimetable:
        std::printf("未优化: 课程表不符合现在的学校数据或排课规则, 未存盘\n");
        return 1;
    }
    std::printf("优化%s: 交换 %lld 次%s\n", result.stopped ? "中止" : "完成",
                static_cast<long long>(result.exchanges), SaveWords(result));
    if (!result.timetableRead)
        return 2;
    return result.saveFailed ? 1 : 0;
}
