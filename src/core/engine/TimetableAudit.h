#pragma once

#include <string>
#include <vector>

class CCourse;
class CTecher_Course;

// Checks a complete timetable cell by cell with the placement rules a run
// places by: every lesson passes CheckPlacement with itself taken out (the
// 语文 double lesson as one, its second period as a run checks it), no
// teacher is in two classes at once, every class has the lessons the
// lesson counts ask for from teachers assigned to it, and every class with
// two or more 语文 lessons has its double lesson. Gives one line per fault;
// none when the timetable is sound. The grid is left as it was.
std::vector<std::string> AuditTimetable(CCourse& course, const CTecher_Course& assignments);
