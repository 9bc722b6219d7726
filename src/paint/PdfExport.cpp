#include "PdfExport.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

bool CPdfExport::Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                       const QString& title)
{
    if (pageCount < 1)
        return false;
    // Written beside the target and renamed over it once complete, so that
    // a failure half-way leaves the old file (or none) under the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("wug"));
        if (!title.isEmpty())
            writer.setTitle(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        painted = CSheetPainter::PaintPages(writer, 1, pageCount, draw);
    }
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
