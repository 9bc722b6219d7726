#pragma once

#include "schooldata/Absences.h"
#include "timetable/CoverPageWords.h"
#include "timetable/DatedChanges.h"

#include <string>
#include <vector>

class IDrawSurface;

// 当日调代课一览: the board of a date for the staff room, A4 landscape:
// every change of the date by period and class, then the teachers away
// that date with their periods and reasons. Pages follow one another as
// the rows need.
class CCoverBoardPage {
public:
    static constexpr const char* kTitle = "当日调代课一览";
    static constexpr const char* kAbsentTitle = "请假教师";

    // Gives the number of pages drawn (at least 1: a day without changes
    // says so).
    static int Draw(IDrawSurface& surface, const std::string& school, const CDatedChanges& changes,
                    const std::vector<SAbsence>& absences, const wug::coverwords::NameOf& nameOf,
                    int pageWidth, int pageHeight);
    // The pages Draw makes of so many changes and absences.
    static int PageCount(int changeCount, int absenceCount, int pageHeight);
};
