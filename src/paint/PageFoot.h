#pragma once

#include "SheetPainter.h"

#include <QString>

#include <ctime>

// The foot of every printed page, on paper and in a PDF file, from the
// desktop and from the command line alike: the school's name and the day
// the pages are printed, in a small 宋体 in the bottom margin, left.
class CPageFoot {
public:
    // "四二中学    打印日期: 2027年01月04日": the school of `dataFolder`
    // and the day of `now` (the caller's clock).
    static QString Text(const QString& dataFolder, std::time_t now);
    // `draw` (pages 1 to pageCount) with `foot` written at the bottom of
    // each page.
    static CSheetPainter::Draw Under(CSheetPainter::Draw draw, int pageCount, const QString& foot);
};
