#pragma once

#include "foundation/RunViewer.h"

#include <QObject>
#include <QString>

#include <functional>

// The view as a run sees it. Called on the run's thread; every call becomes
// a signal that reaches the view on the user-interface thread in the order
// of the calls (queued connections). The end of the run is handed over and
// waited for, so that the stop button is gone before the save question.
class CRunBridge : public QObject, public IRunViewer {
    Q_OBJECT
public:
    // `runEnded` runs on the thread of this object.
    explicit CRunBridge(std::function<void()> runEnded, QObject* parent = nullptr);

    void SetMode(int mode) override;
    void ShowProgress(int stage) override;
    void AddLogLine(const std::string& line) override;
    void RunEnded() override;

signals:
    void ModeSet(int mode);
    void ProgressShown(int stage);
    void LineAdded(const QString& line);

private:
    std::function<void()> m_RunEnded;
};
