#pragma once

#include "SheetPainter.h"

#include <QString>

#include <string>

// Timetable pages as a PDF file: A4 landscape at 254 dots per inch, so that
// one unit of the pages is one dot, one page of the drawing per sheet.
class CPdfExport {
public:
    static constexpr int kResolution = 254;

    // Writes pages 1 to pageCount of the drawing to `path`, whole or not at
    // all, through the system's file writer: a failed write leaves whatever
    // was there before, a path through a symbolic link writes its target,
    // and a pipe or a device is refused. A note (UTF-8, that the timetable
    // is incomplete) is printed in red at the top of the first page, above
    // the title. False when the file cannot be written or there is no page,
    // with the message naming the file and the reason in `error`.
    static bool Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                      const QString& title, const std::string& note, std::string& error);
    // The same, without the message.
    static bool Write(const QString& path, int pageCount, const CSheetPainter::Draw& draw,
                      const QString& title = QString(), const std::string& note = {});

    // The drawing with the note on its first page, in the margin above the
    // title; the drawing itself when the note is empty.
    static CSheetPainter::Draw WithNote(CSheetPainter::Draw draw, const std::string& note);
};
