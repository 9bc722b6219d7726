#pragma once

#include "timetable/DrawSurface.h"

#include <QFont>
#include <QPen>
#include <vector>

class QPainter;

// Timetable pages on a QPainter: the screen, a printer or a PDF writer. The
// painter's transformation must map one logical unit to 0.1 mm with y
// downward; the pages are drawn in those units.
class CPainterSurface : public IDrawSurface {
public:
    explicit CPainterSurface(QPainter& painter);

    void Save() override;
    void Restore() override;
    void SelectFont(const SFont& font) override;
    void SelectDefaultPen() override;
    void SelectPen(int width, SRgb colour) override;
    void SetTextColour(SRgb colour) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Polyline(const std::vector<SPoint>& points) override;
    void Text(int x, int y, const std::string& utf8) override;
    void XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush) override;

    // The Qt font for a face of the pages: "楷体_GB2312" and "宋体" fall back
    // to the AR PL faces of Debian's fonts-arphic packages.
    static QFont FontFor(const SFont& font);

    // Writes `text` in the painter's font with its baseline at (x,
    // baseline), thickened where the surface would show a bold font of a
    // face without a bold as a regular one.
    static void WriteText(QPainter& painter, qreal x, qreal baseline, const QString& text);
    static bool NeedsOwnBold(QPainter& painter, const QFont& font);

private:
    struct SState {
        QFont font;
        QPen linePen;
        QColor textColour;
    };

    QPainter& m_painter;
    SState m_state;
    std::vector<SState> m_saved;
};
