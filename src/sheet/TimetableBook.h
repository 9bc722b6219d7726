#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CCourse;

// One cell of a timetable sheet: two lines (the subject and the teacher of
// a class's lesson, or the class and the subject of a teacher's lesson).
struct SSheetCell {
    std::string line1;
    std::string line2;
    // A dated week's change of the lesson: 代, 调 or 自习; empty for none.
    // The sheet shows it under the lines, in red.
    std::string mark;
};

// A week of cells, [day 0..4][period 0..6].
using SSheetWeek = std::array<std::array<SSheetCell, 7>, 5>;

// One class's or one teacher's timetable, laid out as its printed page:
// the title "课程表", the caption under it (the class, or the teacher's
// name), and the week.
// A dated week's Saturday or Sunday that is a make-up day (调休): its head
// ("星期六(调休) 按星期一课表") and its seven periods, right of Friday.
struct SSheetExtraDay {
    std::string head;
    std::array<SSheetCell, 7> cells;
};

struct STimetableSheet {
    std::string name; // the sheet's tab
    std::string caption;
    SSheetWeek week;
    std::vector<SSheetExtraDay> extraDays; // a dated week's only
};

// Every class side by side: one column per class, one row per period of
// the week.
struct SOverviewSheet {
    std::string name;
    std::string caption; // "全校" or the grade's name
    std::vector<std::string> classes;
    std::vector<SSheetWeek> weeks; // one per class, in the order of `classes`
};

// What a workbook holds, taken from a timetable: the sheets of a class, of
// every class of a grade or of the school, of one teacher, of every
// teacher or of every teacher of a grade (with the lessons in that grade), in the order of the printed pages; a grade or the whole school
// adds an overview sheet in front.
class CTimetableBook {
public:
    enum class EScope { Class, Grade, AllClasses, Teacher, AllTeachers, GradeTeachers };
    static constexpr const char* kTitle = "课程表";
    static constexpr const char* kSelfStudy = "自习";

    // False with a message for the user when there is nothing to write: a
    // timetable without any lesson, a class without a timetable, a grade
    // without classes, a teacher without lessons or without a record.
    bool Build(const CCourse& course, EScope scope, int grade, int classNo,
               const std::string& teacherId, std::string& error);

    // A line the first sheet shows above its title (that the timetable is
    // incomplete); none when empty.
    void SetNote(std::string note) { m_note = std::move(note); }
    const std::string& Note() const { return m_note; }

    // A sheet made elsewhere (a dated week with its marks), after the others.
    void AddSheet(STimetableSheet sheet) { m_sheets.push_back(std::move(sheet)); }

    const std::optional<SOverviewSheet>& Overview() const { return m_overview; }
    const std::vector<STimetableSheet>& Sheets() const { return m_sheets; }
    // Sheets and overview together.
    int SheetCount() const;

private:
    std::optional<SOverviewSheet> m_overview;
    std::vector<STimetableSheet> m_sheets;
    std::string m_note;
};
