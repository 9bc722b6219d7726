#include "PdfExport.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

bool CPdfExport::Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                       const QString& title)
{
    if (pageCount < 1)
        return false;
    QPdfWriter writer(path);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("wug"));
    if (!title.isEmpty())
        writer.setTitle(title);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(0, 0, 0, 0)));
    return CSheetPainter::PaintPages(writer, 1, pageCount, draw);
}
