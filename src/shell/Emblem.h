#pragma once

#include <QTimer>
#include <QWidget>

class QMenu;

// The small animated emblem at the end of the toolbar: ten pictures shown
// in turn every 80 ms. A double click starts or stops it; the right button
// opens the menu "启动" / "停止".
class CEmblem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 80;

    explicit CEmblem(QWidget* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return m_Timer.isActive(); }
    int Frame() const { return m_nFrame; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void NextFrame();

    QTimer m_Timer;
    QMenu* m_pMenu;
    int m_nFrame = 0;
};
