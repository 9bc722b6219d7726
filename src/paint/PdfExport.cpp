#include "PdfExport.h"

#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "timetable/DrawSurface.h"

#include <QBuffer>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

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
    std::string error;
    return Write(path, pageCount, draw, title, note, error);
}

bool CPdfExport::Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                       const QString& title, const std::string& note, std::string& error)
{
    const std::string file = QFile::encodeName(path).toStdString();
    if (pageCount < 1) {
        error = wug::msg::CannotCreate(file, "没有可以打印的页");
        return false;
    }
    // The pages are made in memory (a few hundred KB for a whole school)
    // and then written as every file of the system is: beside the target
    // and renamed over it once complete.
    QByteArray bytes;
    bool painted = false;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("wug"));
        if (!title.isEmpty())
            writer.setTitle(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        painted = CSheetPainter::PaintPages(writer, 1, pageCount, WithNote(draw, note));
    }
    if (!painted) {
        error = wug::msg::CannotCreate(file, "页面不能绘制");
        return false;
    }
    return CTextFileWriter::WriteBytes(file, bytes.toStdString(), error);
}
