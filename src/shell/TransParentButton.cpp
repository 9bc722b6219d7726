#include "TransParentButton.h"

#include <QApplication>

#include <QEnterEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kRestColour(0, 0, 0);
const QColor kHoverColour(0, 0, 255);
const QColor kPressedColour(255, 0, 0);

// The interface's face (set for the whole application at start-up), 14
// pixels high.
QFont CaptionFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return font;
}

} // namespace

CTransParentButton::CTransParentButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFont(CaptionFont());
}

void CTransParentButton::SetIcons(const QIcon& normal, const QIcon& pressed)
{
    m_Normal = normal;
    m_Pressed = pressed;
    update();
}

void CTransParentButton::SetCaptionOverIcon(bool over)
{
    m_bOver = over;
    update();
}

QColor CTransParentButton::CaptionColour() const
{
    if (isDown())
        return kPressedColour;
    return m_bHover ? kHoverColour : kRestColour;
}

QSize CTransParentButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text());
    if (m_bOver)
        return {std::max(width + 16, 48), 46};
    return {width + 16 + 32 + 4, std::max(metrics.height(), 32) + 8};
}

void CTransParentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QIcon& icon = isDown() && !m_Pressed.isNull() ? m_Pressed : m_Normal;
    const QRect area = rect();
    QRect textArea = area;
    if (m_bOver) {
        icon.paint(&painter, area, Qt::AlignCenter);
        textArea.setLeft(area.left() + area.width() / 8);
    } else {
        const int side = std::min(32, area.height() - 4);
        const QRect iconRect(area.left() + 4, area.top() + (area.height() - side) / 2, side,
                             side);
        icon.paint(&painter, iconRect, Qt::AlignCenter);
        textArea.setLeft(iconRect.right() + 4);
    }
    if (isDown())
        textArea.translate(1, 1);
    painter.setFont(font());
    painter.setPen(CaptionColour());
    painter.drawText(textArea, Qt::AlignCenter, text());
}

void CTransParentButton::enterEvent(QEnterEvent* event)
{
    m_bHover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CTransParentButton::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
