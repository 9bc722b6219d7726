#pragma once

#include "timetable/CoverPageWords.h"
#include "timetable/DatedTimetable.h"

#include <string>

class IDrawSurface;

// A dated week (Monday to Friday) of one class or one teacher on the grid of
// the timetable pages: a class's cells with the subject and the teacher, a
// teacher's with the class and the subject; a changed lesson with its mark
// (代, 调, 自习) in red in the top right corner, each day's date under its
// head, and a day that is no school day reading "不上课" down its column.
class CDatedWeekPage {
public:
    enum class EWho { Class, Teacher };
    static constexpr const char* kNoSchool = "不上课";

    static void Draw(IDrawSurface& surface, const SDatedWeek& week, EWho who,
                     const std::string& caption, const wug::coverwords::NameOf& nameOf,
                     int pageWidth, int pageHeight, int page);
    // Where the mark of (day, period) is written on `page`: its right end
    // and its top.
    static void MarkPlace(int day, int period, int pageWidth, int pageHeight, int page, int& right,
                          int& top);
    // "初二(4)班 3月8日—3月12日"
    static std::string Caption(const std::string& who, const SDatedWeek& week);
    // The two lines of a cell as the page writes them (and the workbook's
    // sheet of the week): false for a teacher's free period, which shows
    // nothing.
    static bool CellLines(const SDatedWeekDay::SCell& cell, EWho who,
                          const wug::coverwords::NameOf& nameOf, std::string& line1,
                          std::string& line2);
};
