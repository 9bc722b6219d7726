/*
 * Draws surface calls through a QPainter. The font, line pen and text colour live in a state of
 * this class and are set on the painter just before each line, polyline or text. Save and Restore
 * therefore stack these states and leave the painter's own alone. XorRectangle takes its colours
 * as arguments instead and undoes its painter changes itself.
 */
#include "PainterSurface.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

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
    // The families are tried in order: the face asked for first, then other fonts to fall back on
    // where it is not installed.
    if (face == QStringLiteral("楷体_GB2312"))
        qfont.setFamilies({face, QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")});
    else if (face == QStringLiteral("宋体"))
        qfont.setFamilies({face, QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")});
    else
        qfont.setFamily(face);
    // A pixel size is counted in the painter's units, so the text scales with the page. It must be
    // above zero, hence the floor of 1.
    qfont.setPixelSize(std::max(1, font.height));
    qfont.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    qfont.setItalic(font.italic);
    return qfont;
}

void CPainterSurface::Save()
{
    m_saved.push_back(m_state);
}

void CPainterSurface::Restore()
{
    // A Restore without its Save keeps the current state.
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
    // Width 0 would make a cosmetic pen that ignores the scale, so 1 is the least. Flat caps end a
    // line exactly at its end points instead of half a pen width beyond them.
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

void CPainterSurface::Text(int x, int y, const std::string& utf8)
{
    m_painter.setFont(m_state.font);
    m_painter.setPen(m_state.textColour);
    const QFontMetrics metrics(m_state.font);
    // drawText wants the baseline, while `y` is the top of the text: with y 100 and an ascent of
    // 43 the baseline is at 143.
    m_painter.drawText(x, y + metrics.ascent(), QString::fromStdString(utf8));
}

void CPainterSurface::XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush)
{
    m_painter.save();
    // The raster operation is set for the raster engine alone; on another engine the rectangle is
    // painted over what lies below it.
    if (m_painter.paintEngine() && m_painter.paintEngine()->type() == QPaintEngine::Raster)
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen outline(ToQColor(pen));
    outline.setWidth(std::max(1, penWidth));
    outline.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(outline);
    m_painter.setBrush(ToQColor(brush));
    // The second corner of a QRect is inclusive: left 10 and right 20 give a width of 10.
    m_painter.drawRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
    m_painter.restore();
}
