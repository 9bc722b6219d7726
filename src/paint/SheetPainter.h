#pragma once

#include <QRectF>
#include <QTransform>

#include <functional>

class IDrawSurface;
class QPagedPaintDevice;
class QPainter;

// Puts the pages of a timetable drawing on sheets of paper: page n of the
// drawing (2970 x 2100 units of 0.1 mm, stacked downward) scaled to fit the
// printable area of a sheet, centred, one page per sheet.
class CSheetPainter {
public:
    // Draws the whole drawing on a surface (only what falls on the sheet shows).
    using Draw = std::function<void(IDrawSurface& surface)>;

    // Maps page `page` (from 1) of the drawing onto `sheet`, in the
    // painter's device coordinates.
    static QTransform PageTransform(const QRectF& sheet, int page);
    // Paints page `page` onto `sheet` with the painter.
    static void PaintPage(QPainter& painter, const QRectF& sheet, int page, const Draw& draw);
    // Paints pages first to last on the device (a printer, a PDF writer), one
    // per sheet. False when the device cannot be painted on.
    static bool PaintPages(QPagedPaintDevice& device, int first, int last, const Draw& draw);
};
