#include "PageFoot.h"

#include "ExportNames.h"

#include "timetable/Course.h"
#include "timetable/DrawSurface.h"

#include <string>
#include <utility>

namespace {

const SFont kFootFont {"宋体", 32, 400, false};
constexpr int kFootX = 150;
constexpr int kFootFromBottom = 70;

} // namespace

QString CPageFoot::Text(const QString& dataFolder, std::time_t now)
{
    std::tm local {};
    localtime_r(&now, &local);
    char date[64] = {};
    std::strftime(date, sizeof date, "%Y年%m月%d日", &local);
    return wug::exportnames::SchoolName(dataFolder) + QStringLiteral("    打印日期: ")
        + QString::fromUtf8(date);
}

CSheetPainter::Draw CPageFoot::Under(CSheetPainter::Draw draw, int pageCount, const QString& foot)
{
    return [draw = std::move(draw), pageCount, text = foot.toStdString()](IDrawSurface& surface) {
        draw(surface);
        surface.Save();
        surface.SelectFont(kFootFont);
        surface.SetTextColour({0, 0, 0});
        for (int page = 1; page <= pageCount; ++page)
            surface.Text(kFootX, page * CCourse::kPageHeight - kFootFromBottom, text);
        surface.Restore();
    };
}
