#pragma once

#include "engine/CheckReport.h"
#include "engine/RunSettings.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CRunBridge;
class CRunDialog;
class CSchoolLock;
class IClock;
class IUserDialog;
class QThread;

// One generation or optimisation run at a time on a worker thread. The
// controller owns the thread, the bridge that carries the run's log to
// this thread, the dialog that carries its questions here and its clock.
// The run reads the stop flag it is given (the desktop's g_bRunning).
class CRunController : public QObject {
    Q_OBJECT
public:
    enum class EKind { Generate, Optimise };
    using ClockMaker = std::function<std::unique_ptr<IClock>()>;

    // `dialog` shows the run's messages and questions; `clockMaker` gives
    // the clock of each run (none: the system clock).
    CRunController(IUserDialog& dialog, ClockMaker clockMaker, std::atomic<int>& flag,
                   QObject* parent = nullptr);
    ~CRunController() override;

    // Sets the stop flag and starts a run, which holds the school's lock
    // from its start until after its save; false while one is going, and
    // false, reported, when another program writes the school.
    bool Start(EKind kind, int pauseMs, int timeLimitSeconds);
    // Asks the run to end at its next step.
    void Stop();
    // Stops the run, if any, and waits for its thread; its questions are
    // answered without being shown. For closing the window.
    void Finish();

    bool IsRunning() const { return m_pWorker != nullptr; }
    EKind Kind() const { return m_eKind; }
    const SRunResult& LastResult() const { return m_LastResult; }
    // When the last run was refused for what the check finds (a file not
    // read whole, a problem to fix, a saved timetable that does not fit),
    // the check's report of the data that run read; none otherwise.
    const CCheckReport* RefusalReport() const { return m_RefusalReport ? &*m_RefusalReport : nullptr; }
    // Whether a refusal of this kind is one the check's report explains.
    static bool CheckExplains(ERunRefusal refusal);
    // The options the current or last run was started with.
    const SRunOptions& LastOptions() const { return m_LastOptions; }
    // Whether the last run's "是否存盘" was answered Yes, and the reports
    // made after it (the save's own failures).
    bool SaveAsked() const { return m_bSaveAsked; }
    const std::vector<std::string>& ReportsAfterQuestion() const { return m_SaveReports; }

signals:
    void runningChanged(bool running);
    void finished(const SRunResult& result);
    // The run's calls, on this object's thread in the order it made them.
    void modeSet(int mode);
    void progressShown(int stage);
    void lineAdded(const QString& line);
    // The run has ended and waits until this is handled before it asks
    // its save question.
    void runEnded();

private:
    void OnWorkerFinished();
    void OnLine(const QString& line);

    IUserDialog& m_dialog;
    ClockMaker m_ClockMaker;
    std::atomic<int>& m_flag;
    EKind m_eKind = EKind::Generate;
    std::unique_ptr<CRunBridge> m_pBridge;
    std::unique_ptr<CRunDialog> m_pRunDialog;
    std::unique_ptr<IClock> m_pClock;
    std::unique_ptr<CSchoolLock> m_pLock;
    std::unique_ptr<QThread> m_pWorker;
    std::mutex m_ResultMutex; // hands the result over from the worker
    SRunResult m_LastResult;
    std::optional<CCheckReport> m_RefusalReport;
    SRunOptions m_LastOptions;
    bool m_bSaveAsked = false;
    std::vector<std::string> m_SaveReports;
};
