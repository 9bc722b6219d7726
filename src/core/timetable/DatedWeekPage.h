#pragma once

#include "timetable/CoverPageWords.h"
#include "timetable/DatedTimetable.h"

#include <string>
#include <vector>

class IDrawSurface;

// A dated week (Monday to Friday) of one class or one teacher on the grid of
// the timetable pages: a class's cells with the subject and the teacher, a
// teacher's with the class and the subject; a changed lesson with its mark
// (代, 调, 自习) in red in the top right corner, each day's date under its
// head, and a day that is no school day reading "不上课" down its column.
// A Saturday or Sunday that is a make-up day (调休) runs a weekday's
// timetable: it is shown in a column of its own right of Friday, its head
// naming the weekday it runs.
class CDatedWeekPage {
public:
    enum class EWho { Class, Teacher };
    static constexpr const char* kNoSchool = "不上课";
    static constexpr const char* kMakeUp = "调休";

    // The days of the week the page shows, as indices of `week.days`:
    // Monday to Friday, then a Saturday or Sunday that is a school day.
    static std::vector<int> ShownDays(const SDatedWeek& week);

    static void Draw(IDrawSurface& surface, const SDatedWeek& week, EWho who,
                     const std::string& caption, const wug::coverwords::NameOf& nameOf,
                     int pageWidth, int pageHeight, int page);
    // Where the mark of (day, period) is written on `page`: its right end
    // and its top.
    static void MarkPlace(int day, int period, int pageWidth, int pageHeight, int page, int& right,
                          int& top);
    // The two lines heading a make-up day: "星期六(调休)", "按星期一课表".
    static std::string MakeUpHead(const SDatedWeekDay& day);
    static std::string MakeUpRuns(const SDatedWeekDay& day);
    // "初二(4)班 3月8日—3月12日", to the last day shown
    static std::string Caption(const std::string& who, const SDatedWeek& week);
    // The two lines of a cell as the page writes them (and the workbook's
    // sheet of the week): false for a teacher's free period, which shows
    // nothing.
    static bool CellLines(const SDatedWeekDay::SCell& cell, EWho who,
                          const wug::coverwords::NameOf& nameOf, std::string& line1,
                          std::string& line2);

private:
    // The frame and the head of a make-up day's column, right of the grid.
    static void DrawMakeUpColumn(IDrawSurface& surface, int column, const SDatedWeekDay& day,
                                 int pageWidth, int pageHeight, int page);
};
