#include "PdfExport.h"

#include "timetable/DrawSurface.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <utility>

namespace {

// The note stands in the top margin of page 1, left of the title's roof.
constexpr int kNoteX = 100;
constexpr int kNoteY = 30;
const SFont kNoteFont {"宋体", 50, 800, false};
constexpr SRgb kNoteColour {255, 0, 0};

} // namespace

CSheetPainter::Draw CPdfExport::WithNote(CSheetPainter::Draw draw, const std::string& note)
{
    if (note.empty())
        return draw;
    return [draw = std::move(draw), note](IDrawSurface& surface) {
        draw(surface);
        surface.Save();
        surface.SelectFont(kNoteFont);
        surface.SetTextColour(kNoteColour);
        surface.Text(kNoteX, kNoteY, note);
        surface.Restore();
    };
}

bool CPdfExport::Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                       const QString& title, const std::string& note)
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
        painted = CSheetPainter::PaintPages(writer, 1, pageCount, WithNote(draw, note));
    }
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
