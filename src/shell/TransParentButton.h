#pragma once

#include <QAbstractButton>
#include <QIcon>

// The program's icon button: an icon with its caption over a transparent
// background, in 宋体 14. The caption changes colour while the pointer is
// over the button and while it is pressed, and the pointer becomes a hand.
class CTransParentButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CTransParentButton(QWidget* parent = nullptr);

    // The icon at rest and while pressed.
    void SetIcons(const QIcon& normal, const QIcon& pressed);
    // The caption is written over the icon (the stop button) instead of
    // beside it.
    void SetCaptionOverIcon(bool over);

    QColor CaptionColour() const;
    bool IsHovered() const { return m_bHover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon m_Normal;
    QIcon m_Pressed;
    bool m_bOver = false;
    bool m_bHover = false;
};
