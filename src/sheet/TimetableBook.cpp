#include "TimetableBook.h"

#include "SheetNames.h"

#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

std::string ClassCaption(const CCourse& course, const CCourse_Element& element)
{
    std::string grade;
    if (!course.ClassCounts().GetGradeName(element.m_nGradeNo, grade))
        grade = "未知";
    return grade + "(" + std::to_string(element.m_nClassNo) + ")";
}

std::string TeacherName(const CCourse& course, const std::string& id)
{
    std::string name;
    if (!course.Teachers().GetName(id, name) || name.empty())
        return id;
    return name;
}

// A class's cell: the subject ("自习" for a free period) over its teacher.
SSheetWeek ClassWeek(const CCourse& course, const CCourse_Element& element)
{
    SSheetWeek week;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            const SCourseCell& cell = element.Cell(day, period);
            SSheetCell& out = week[static_cast<std::size_t>(day - 1)][static_cast<std::size_t>(period - 1)];
            out.line1 = cell.Subject.empty() ? CTimetableBook::kSelfStudy : cell.Subject;
            std::string name;
            if (!cell.TeacherId.empty() && course.Teachers().GetName(cell.TeacherId, name))
                out.line2 = name;
        }
    return week;
}

bool HasAnyLesson(const CCourse& course)
{
    for (int i = 0; i < course.GetCount(); ++i)
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = course.GetTimetableAt(i)->Cell(day, period);
                if (!cell.TeacherId.empty() || !cell.Subject.empty())
                    return true;
            }
    return false;
}

// A class belongs on a sheet when the class counts still have it.
bool Listed(const CCourse& course, const CCourse_Element& element)
{
    const CCourse_Element* found = nullptr;
    return course.FindTimetable(element.m_nGradeNo, element.m_nClassNo, found) && found == &element;
}

} // namespace

int CTimetableBook::SheetCount() const
{
    return static_cast<int>(m_sheets.size()) + (m_overview ? 1 : 0);
}

bool CTimetableBook::Build(const CCourse& course, EScope scope, int grade, int classNo,
                           const std::string& teacherId, std::string& error)
{
    m_overview.reset();
    m_sheets.clear();
    if (!HasAnyLesson(course)) {
        error = "课程表(" + std::string(CCourse::kFileName) + ")是空的, 没有课可以导出";
        return false;
    }
    CSheetNames names;

    if (scope == EScope::Class || scope == EScope::Grade || scope == EScope::AllClasses) {
        std::vector<const CCourse_Element*> classes;
        for (int i = 0; i < course.GetCount(); ++i) {
            const CCourse_Element* element = course.GetTimetableAt(i);
            if (!Listed(course, *element))
                continue;
            if (scope == EScope::Class
                && (element->m_nGradeNo != grade || element->m_nClassNo != classNo))
                continue;
            if (scope == EScope::Grade && element->m_nGradeNo != grade)
                continue;
            classes.push_back(element);
        }
        std::string gradeName;
        if (!course.ClassCounts().GetGradeName(grade, gradeName))
            gradeName = std::to_string(grade);
        if (classes.empty()) {
            error = scope == EScope::Class
                ? "课程表中没有" + gradeName + std::to_string(classNo) + "班"
                : scope == EScope::Grade ? "课程表中没有" + gradeName + "的班级"
                                         : "课程表中没有班级";
            return false;
        }
        if (scope != EScope::Class) {
            SOverviewSheet overview;
            overview.caption = scope == EScope::Grade ? gradeName : "全校";
            overview.name = names.Take(overview.caption + "总表");
            m_overview = std::move(overview);
        }
        for (const CCourse_Element* element : classes) {
            STimetableSheet sheet;
            sheet.caption = ClassCaption(course, *element);
            sheet.name = names.Take(sheet.caption);
            sheet.week = ClassWeek(course, *element);
            if (m_overview) {
                m_overview->classes.push_back(sheet.caption);
                m_overview->weeks.push_back(sheet.week);
            }
            m_sheets.push_back(std::move(sheet));
        }
        return true;
    }

    // Every teacher with a lesson in the scope.
    std::vector<std::string> met;
    std::map<std::string, SSheetWeek> weeks;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        if (scope == EScope::GradeTeachers && element->m_nGradeNo != grade)
            continue;
        const std::string caption = ClassCaption(course, *element);
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = element->Cell(day, period);
                if (cell.TeacherId.empty())
                    continue;
                if (scope == EScope::Teacher && cell.TeacherId != teacherId)
                    continue;
                if (!weeks.count(cell.TeacherId))
                    met.push_back(cell.TeacherId);
                SSheetCell& out = weeks[cell.TeacherId][static_cast<std::size_t>(day - 1)]
                                       [static_cast<std::size_t>(period - 1)];
                // Two classes at once cannot happen in a sound timetable;
                // should it, both are shown.
                out.line1 = out.line1.empty() ? caption : out.line1 + " " + caption;
                out.line2 = out.line2.empty() ? cell.Subject : out.line2;
            }
    }
    if (met.empty()) {
        std::string name;
        std::string gradeName;
        course.ClassCounts().GetGradeName(grade, gradeName);
        error = scope == EScope::AllTeachers ? "课程表中没有教师的课"
            : scope == EScope::GradeTeachers ? "课程表中没有" + gradeName + "教师的课"
            : course.Teachers().GetName(teacherId, name)
            ? "教师(" + teacherId + ")没有课, 没有信息可以导出"
            : "没有编号为(" + teacherId + ")的教师";
        return false;
    }
    // A workbook of teachers is looked up by number: its sheets follow the
    // teacher numbers (001 before 017 before 120, numbers of digits by
    // their value).
    // Numbers of digits come first, by their value; any other number after
    // them, as text.
    const auto order = [](const std::string& id) {
        const bool digits = !id.empty() && id.size() <= 18
            && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
        return std::make_tuple(!digits, digits ? std::stoll(id) : 0LL, id);
    };
    std::sort(met.begin(), met.end(),
              [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
    // Teachers of the same name are told apart by their numbers, on the
    // sheet's tab and on its caption.
    std::map<std::string, int> sameName;
    for (const std::string& id : met)
        ++sameName[TeacherName(course, id)];
    for (const std::string& id : met) {
        STimetableSheet sheet;
        const std::string name = TeacherName(course, id);
        sheet.caption = sameName[name] > 1 && name != id ? name + "(" + id + ")" : name;
        sheet.name = names.Take(sheet.caption);
        sheet.week = weeks[id];
        m_sheets.push_back(std::move(sheet));
    }
    return true;
}
