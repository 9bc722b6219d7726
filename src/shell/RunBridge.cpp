/*
 * Turns a run's calls into signals, and hands the end of the run as a call to the thread this
 * object lives on.
 */
#include "RunBridge.h"

#include "BlockingCall.h"

#include <QMetaObject>
#include <QThread>

#include <utility>

CRunBridge::CRunBridge(std::function<void()> runEnded, QObject* parent)
    : QObject(parent)
    , m_RunEnded(std::move(runEnded))
{
}

void CRunBridge::SetMode(int mode)
{
    emit ModeSet(mode);
}

void CRunBridge::ShowProgress(int stage)
{
    emit ProgressShown(stage);
}

void CRunBridge::AddLogLine(const std::string& line)
{
    // With its length given, the line is not cut at a zero byte.
    emit LineAdded(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void CRunBridge::RunEnded()
{
    if (!m_RunEnded)
        return;
    CallOnThreadOf(*this, m_RunEnded);
}
