#include "RunController.h"

#include "RunBridge.h"
#include "RunDialog.h"

#include "engine/DataSet.h"
#include "engine/GenerateRun.h"
#include "engine/OptimiseRun.h"
#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/SystemClock.h"
#include "QuietDialog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

CRunController::CRunController(IUserDialog& dialog, ClockMaker clockMaker, std::atomic<int>& flag,
                               QObject* parent)
    : QObject(parent)
    , m_dialog(dialog)
    , m_ClockMaker(std::move(clockMaker))
    , m_flag(flag)
{
}

CRunController::~CRunController()
{
    Finish();
}

bool CRunController::Start(EKind kind, int pauseMs, int timeLimitSeconds)
{
    if (IsRunning())
        return false;
    const bool optimise = kind == EKind::Optimise;
    auto lock = std::make_unique<CSchoolLock>(
        CDataFolder::Get(), optimise ? CSchoolLock::kOptimise : CSchoolLock::kGenerate);
    if (!lock->HeldOrReported(m_dialog))
        return false;
    m_pLock = std::move(lock);
    m_eKind = kind;
    m_pClock = m_ClockMaker ? m_ClockMaker() : nullptr;
    if (!m_pClock)
        m_pClock = std::make_unique<CSystemClock>();
    // The run itself asks with No first after it did not finish.
    m_pRunDialog = std::make_unique<CRunDialog>(m_dialog, *this);
    m_pBridge = std::make_unique<CRunBridge>([this] { emit runEnded(); });
    connect(m_pBridge.get(), &CRunBridge::ModeSet, this, &CRunController::modeSet,
            Qt::QueuedConnection);
    connect(m_pBridge.get(), &CRunBridge::ProgressShown, this, &CRunController::progressShown,
            Qt::QueuedConnection);
    connect(m_pBridge.get(), &CRunBridge::LineAdded, this, &CRunController::OnLine,
            Qt::QueuedConnection);

    SRunOptions options;
    options.pauseMs = pauseMs;
    options.timeLimitSeconds = timeLimitSeconds;
    m_LastOptions = options;
    m_LastResult = {};
    m_RefusalReport.reset();
    m_bSaveAsked = false;
    m_SaveReports.clear();
    m_flag = 1;
    m_pWorker.reset(QThread::create([this, options, optimise, dialog = m_pRunDialog.get(),
                                     clock = m_pClock.get(), viewer = m_pBridge.get()] {
        const SRunContext context(*dialog, *clock, m_flag, viewer);
        // The tables are read once: the run judges by them, and a refusal
        // is explained by the check's report of the same reading.
        CDataSet data(*dialog, *clock);
        const SRunResult result
            = optimise ? OptimiseRun(data, options, context) : GenerateRun(data, options, context);
        std::optional<CCheckReport> report;
        if (result.refused && CheckExplains(result.refusal)) {
            // The saved timetable is read again for the report without a
            // word: the run has said what was wrong with it.
            CQuietDialog quiet;
            report.emplace(data, quiet, *clock);
        }
        const std::lock_guard<std::mutex> lock(m_ResultMutex);
        m_LastResult = result;
        m_RefusalReport = std::move(report);
    }));
    // Only the end of this very thread ends this run.
    connect(m_pWorker.get(), &QThread::finished, this,
            [this, worker = m_pWorker.get()] {
                if (m_pWorker.get() == worker)
                    OnWorkerFinished();
            },
            Qt::QueuedConnection);
    m_pWorker->start(QThread::NormalPriority);
    emit runningChanged(true);
    return true;
}

bool CRunController::CheckExplains(ERunRefusal refusal)
{
    switch (refusal) {
    case ERunRefusal::UnreadData:
    case ERunRefusal::Blocking:
    case ERunRefusal::DamagedTimetable:
    case ERunRefusal::UnfitTimetable:
        return true;
    case ERunRefusal::None:
    case ERunRefusal::NowhereToSave:
        return false;
    }
    return false;
}

void CRunController::OnLine(const QString& line)
{
    emit lineAdded(line);
}

void CRunController::Stop()
{
    // Only lowers the flag: IsRunning stays true until OnWorkerFinished has cleared the worker.
    m_flag = 0;
}

void CRunController::Finish()
{
    if (!m_pWorker)
        return;
    // Quiet comes before the loop below, which serves the run's questions and would otherwise open
    // them on a closing window.
    m_pRunDialog->SetQuiet();
    m_flag = 0;
    // The run may be waiting for this thread (its end, a question): keep
    // serving it until it is over.
    while (m_pWorker && !m_pWorker->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // If the queued notice was handled inside the loop, the worker is already gone and this call
    // does nothing.
    OnWorkerFinished();
}

void CRunController::OnWorkerFinished()
{
    if (!m_pWorker)
        return;
    m_pWorker->wait();
    m_pWorker.reset();
    m_pLock.reset();
    {
        // The run's result, and everything it did before, is this thread's
        // now (also in the eyes of the thread checkers).
        const std::lock_guard<std::mutex> lock(m_ResultMutex);
    }
    m_bSaveAsked = m_pRunDialog->SaveAsked();
    m_SaveReports = m_pRunDialog->ReportsAfterQuestion();
    m_pBridge.reset();
    m_pRunDialog.reset();
    m_pClock.reset();
    emit runningChanged(false);
    emit finished(m_LastResult);
}
