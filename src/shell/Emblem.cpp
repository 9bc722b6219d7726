#include "Emblem.h"

#include "ShellIcons.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

CEmblem::CEmblem(QWidget* parent)
    : QWidget(parent)
    , m_pMenu(new QMenu(this))
{
    setFixedSize(32, 32);
    m_Timer.setInterval(kFrameMs);
    connect(&m_Timer, &QTimer::timeout, this, &CEmblem::NextFrame);
    m_pMenu->addAction(QStringLiteral("启动"), this, &CEmblem::Start);
    m_pMenu->addAction(QStringLiteral("停止"), this, &CEmblem::Stop);
}

void CEmblem::Start()
{
    m_Timer.start();
}

void CEmblem::Stop()
{
    // The last picture shown stays.
    m_Timer.stop();
}

void CEmblem::NextFrame()
{
    m_nFrame = (m_nFrame + 1) % CShellIcons::kEmblemFrames;
    update();
}

void CEmblem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, CShellIcons::EmblemFrame(m_nFrame));
}

void CEmblem::mouseDoubleClickEvent(QMouseEvent*)
{
    if (IsRunning())
        Stop();
    else
        Start();
}

void CEmblem::contextMenuEvent(QContextMenuEvent* event)
{
    m_pMenu->popup(event->globalPos());
}
