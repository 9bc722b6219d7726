#pragma once

#include "SheetPainter.h"

#include <QString>

// Timetable pages as a PDF file: A4 landscape at 254 dots per inch, so that
// one unit of the pages is one dot, one page of the drawing per sheet.
class CPdfExport {
public:
    static constexpr int kResolution = 254;

    // Writes pages 1 to pageCount of the drawing to `path`, whole or not at
    // all: a failed write leaves whatever was there before. False when the
    // file cannot be written or there is no page.
    static bool Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                      const QString& title = QString());
};
