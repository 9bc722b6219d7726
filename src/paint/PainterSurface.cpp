#include "PainterSurface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace {

QColor ToQColor(SRgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QPen ThinPen()
{
    QPen pen(Qt::black);
    pen.setWidth(0); // cosmetic: one device pixel whatever the scale
    return pen;
}

} // namespace

CPainterSurface::CPainterSurface(QPainter& painter)
    : m_painter(painter)
{
    m_state.font = FontFor({"宋体", 50, 400, false});
    m_state.linePen = ThinPen();
    m_state.textColour = Qt::black;
}

QFont CPainterSurface::FontFor(const SFont& font)
{
    QFont qfont;
    const QString face = QString::fromStdString(font.face);
    if (face == QStringLiteral("楷体_GB2312"))
        qfont.setFamilies({face, QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")});
    else if (face == QStringLiteral("宋体"))
        qfont.setFamilies({face, QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")});
    else
        qfont.setFamily(face);
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    qfont.setItalic(font.italic);
    // The height of a page font is the height of its character cell (ascent
    // and descent together), as the pages were laid out for; Qt sizes a
    // font by its em, which is smaller than the cell.
    const int cell = std::max(1, font.height);
    qfont.setPixelSize(cell);
    const int shown = QFontMetrics(qfont).height();
    if (shown > cell)
        qfont.setPixelSize(std::max(1, cell * cell / shown));
    return qfont;
}

void CPainterSurface::Save()
{
    m_saved.push_back(m_state);
}

void CPainterSurface::Restore()
{
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

void CPainterSurface::SelectFont(const SFont& font)
{
    m_state.font = FontFor(font);
}

void CPainterSurface::SelectDefaultPen()
{
    m_state.linePen = ThinPen();
}

void CPainterSurface::SelectPen(int width, SRgb colour)
{
    QPen pen(ToQColor(colour));
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_state.linePen = pen;
}

void CPainterSurface::SetTextColour(SRgb colour)
{
    m_state.textColour = ToQColor(colour);
}

void CPainterSurface::Line(int x1, int y1, int x2, int y2)
{
    m_painter.setPen(m_state.linePen);
    m_painter.drawLine(x1, y1, x2, y2);
}

void CPainterSurface::Polyline(const std::vector<SPoint>& points)
{
    QPolygon polygon;
    for (const SPoint& point : points)
        polygon << QPoint(point.x, point.y);
    m_painter.setPen(m_state.linePen);
    m_painter.drawPolyline(polygon);
}

bool CPainterSurface::NeedsOwnBold(QPainter& painter, const QFont& font)
{
    if (font.weight() < QFont::DemiBold)
        return false;
    // The PDF writer (and so the printer) makes a bold of its own for a
    // face without one; the screen does not, nor does the print preview,
    // which records the pages as pictures and plays them on the screen.
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() == QPaintEngine::Pdf)
        return false;
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::none_of(styles.begin(), styles.end(), [&family](const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

void CPainterSurface::Text(int x, int y, const std::string& utf8)
{
    m_painter.setFont(m_state.font);
    m_painter.setPen(m_state.textColour);
    const QFontMetrics metrics(m_state.font);
    WriteText(m_painter, x, y + metrics.ascent(), QString::fromStdString(utf8));
}

void CPainterSurface::WriteText(QPainter& painter, qreal x, qreal baseline, const QString& text)
{
    painter.drawText(QPointF(x, baseline), text);
    const QFont font = painter.font();
    if (NeedsOwnBold(painter, font)) {
        // A face without a bold: the strokes thickened by writing the text
        // again a little to the right.
        const qreal shift = std::max<qreal>(1.0, font.pixelSize() / 28.0);
        painter.drawText(QPointF(x + shift / 2, baseline), text);
        painter.drawText(QPointF(x + shift, baseline), text);
    }
}

void CPainterSurface::XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush)
{
    // The outline straddles the rectangle's edge and the brush fills what it
    // leaves inside, so that every pixel is combined once and a second
    // drawing gives back exactly what was there.
    const int half = std::max(1, penWidth) / 2;
    const QRect outer(QPoint(rect.left - half, rect.top - half),
                      QPoint(rect.right - 1 + half, rect.bottom - 1 + half));
    const QRect inner = outer.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(Qt::NoPen);
    const bool raster =
        m_painter.paintEngine() && m_painter.paintEngine()->type() == QPaintEngine::Raster;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(outer);
    if (inner.isValid())
        ring.addRect(inner);
    if (raster) {
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.fillPath(ring, ToQColor(pen));
        if (inner.isValid())
            m_painter.fillRect(inner, ToQColor(brush));
    } else {
        // Printers and PDF cannot combine colours: the outline alone marks
        // the rectangle without covering its text.
        m_painter.fillPath(ring, ToQColor(pen));
    }
    m_painter.restore();
}
