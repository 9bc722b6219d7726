/*
 * Fits one page of a tall stacked drawing onto a sheet and paints it there. The transform scales
 * and centres the page, while a clip and a band surface keep the draw function to that page's
 * strip. The draw function runs once per page, so a run of pages repeats it with one painter and a
 * new sheet between pages.
 */
#include "SheetPainter.h"

#include "BandSurface.h"
#include "PainterSurface.h"

#include "timetable/Course.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

QTransform CSheetPainter::PageTransform(const QRectF& sheet, int page)
{
    constexpr double W = CCourse::kPageWidth;
    constexpr double H = CCourse::kPageHeight;
    const double scale = std::min(sheet.width() / W, sheet.height() / H);
    const double left = sheet.left() + (sheet.width() - W * scale) / 2;
    const double top = sheet.top() + (sheet.height() - H * scale) / 2;
    QTransform transform;
    transform.translate(left, top);
    transform.scale(scale, scale);
    // Qt applies the last call first to a point, so this shift is in drawing units: for page 2, y
    // 2100 becomes 0 before scaling.
    transform.translate(0, -double(page - 1) * H);
    return transform;
}

void CSheetPainter::PaintPage(QPainter& painter, const QRectF& sheet, int page, const Draw& draw)
{
    painter.save();
    painter.setTransform(PageTransform(sheet, page));
    const int top = (page - 1) * CCourse::kPageHeight;
    painter.setClipRect(QRect(0, top, CCourse::kPageWidth, CCourse::kPageHeight));
    CPainterSurface surface(painter);
    CBandSurface band(surface, top, top + CCourse::kPageHeight);
    draw(band);
    painter.restore();
}

bool CSheetPainter::PaintPages(QPagedPaintDevice& device, int first, int last, const Draw& draw)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF sheet(0, 0, device.width(), device.height());
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        PaintPage(painter, sheet, page, draw);
    }
    return painter.end();
}
