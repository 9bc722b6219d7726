#include "ShowCommand.h"

#include "GradeArgument.h"
#include "foundation/SystemClock.h"
#include "timetable/LessonTally.h"

#include "foundation/SystemClock.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// Columns a text takes on a terminal: CJK characters take two.
std::size_t DisplayWidth(const std::string& text)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

std::string Pad(const std::string& text, std::size_t width)
{
    const std::size_t shown = DisplayWidth(text);
    return text + std::string(shown < width ? width - shown : 0, ' ');
}

} // namespace

CShowCommand::CShowCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

void CShowCommand::PrintGrid(std::ostream& out, const std::string& caption,
                             const std::vector<std::vector<std::string>>& cells)
{
    std::size_t width = 8;
    for (const auto& day : cells)
        for (const auto& cell : day)
            width = std::max(width, DisplayWidth(cell) + 2);
    std::string head = Pad("", 8);
    for (int day = 1; day <= wug::kDayCount; ++day)
        head += Pad(wug::DayName(day), width);
    while (!head.empty() && head.back() == ' ')
        head.pop_back();
    out << caption << "\n" << head << "\n";
    for (int period = 1; period <= wug::kPeriodCount; ++period) {
        if (period == 5)
            out << "\n"; // the midday break
        std::string line = Pad(wug::PeriodName(period), 8);
        for (int day = 1; day <= wug::kDayCount; ++day)
            line += Pad(cells[day - 1][period - 1], width);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
    out << "\n";
}

std::string CShowCommand::ClassCaption(const CCourse& course, int grade, int classNo) const
{
    std::string gradeName;
    if (!course.ClassCounts().GetGradeName(grade, gradeName))
        gradeName = "未知";
    return wug::Format("%s(%d)", gradeName.c_str(), classNo);
}

void CShowCommand::PrintClass(const CCourse& course, const CCourse_Element& element)
{
    std::vector<std::vector<std::string>> cells(5, std::vector<std::string>(7));
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            const std::string& subject = element.Cell(day, period).Subject;
            cells[day - 1][period - 1] = subject.empty() ? "自习" : subject;
        }
    PrintGrid(m_out, ClassCaption(course, element.m_nGradeNo, element.m_nClassNo), cells);
}

int CShowCommand::Run()
{
    const int choices = (m_options.classChoice ? 1 : 0) + (m_options.gradeChoice ? 1 : 0)
        + (m_options.teacherChoice ? 1 : 0) + (m_options.all ? 1 : 0);
    if (choices != 1) {
        std::fprintf(stderr, "wug-cli: show 需要 --class 年级 班, --grade 年级, --teacher 编号 或 --all 中的一个\n");
        return 2;
    }
    CSystemClock clock;
    const CCourse course(m_dialog, clock);
    if (!course.IsValid())
        return 2;
    if (const std::string note = SLessonTally::NoteOf(course, course.Dialog(), clock); !note.empty())
        m_out << note << "\n";

    if (m_options.classChoice) {
        int grade = 0;
        const CCourse_Element* element = nullptr;
        if (!wug::cli::ResolveGrade(course.ClassCounts(), m_options.classChoice->first, grade)
            || !course.FindTimetable(grade, m_options.classChoice->second, element)) {
            std::fprintf(stderr, "wug-cli: 课程表中没有%s%d班\n",
                         m_options.classChoice->first.c_str(), m_options.classChoice->second);
            return 1;
        }
        PrintClass(course, *element);
        return 0;
    }
    if (m_options.gradeChoice || m_options.all) {
        int grade = 0;
        if (m_options.gradeChoice
            && !wug::cli::ResolveGrade(course.ClassCounts(), *m_options.gradeChoice, grade)) {
            std::fprintf(stderr, "wug-cli: 没有年级(%s)\n", m_options.gradeChoice->c_str());
            return 1;
        }
        int shown = 0;
        for (int i = 0; i < course.GetCount(); ++i) {
            const CCourse_Element* element = course.GetTimetableAt(i);
            if (m_options.all || element->m_nGradeNo == grade) {
                PrintClass(course, *element);
                ++shown;
            }
        }
        if (shown == 0) {
            std::fprintf(stderr, "wug-cli: 课程表中没有这些班级\n");
            return 1;
        }
        return 0;
    }

    const std::string& id = *m_options.teacherChoice;
    std::vector<std::vector<std::string>> cells(5, std::vector<std::string>(7));
    bool any = false;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period)
                if (element->Cell(day, period).TeacherId == id) {
                    cells[day - 1][period - 1] =
                        ClassCaption(course, element->m_nGradeNo, element->m_nClassNo);
                    any = true;
                }
    }
    std::string name;
    const bool known = course.Teachers().GetName(id, name);
    if (!any && !known) {
        std::fprintf(stderr, "wug-cli: 没有编号为(%s)的教师\n", id.c_str());
        return 1;
    }
    PrintGrid(m_out, name + "(" + id + ")", cells);
    return 0;
}
