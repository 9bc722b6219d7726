#include "engine/AssignmentCheck.h"

#include "foundation/TextRules.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace {

using ESeverity = SSchoolProblem::ESeverity;


// The grades with two streams, whose liberal-arts classes have counts of their own.
bool HasStreams(int grade)
{
    return grade == 5 || grade == 6;
}

// "高二文科班" / "高二理科班" in the grades with streams, the grade's name elsewhere.
std::string StreamName(const std::string& gradeName, int grade, bool liberal)
{
    if (!HasStreams(grade))
        return gradeName;
    return gradeName + (liberal ? "文科班" : "理科班");
}

std::string Shown(const std::string& subject)
{
    return subject.empty() ? "(无名科目)" : subject;
}

} // namespace

std::vector<SSchoolProblem> CheckAssignments(const CClass_Num& classes, const CCourse_Num& lessons,
                                       const CTecher& teachers, const CTecher_Course& assignments)
{
    std::vector<SSchoolProblem> problems;
    using Key = std::tuple<int, int, std::string>; // grade, class, subject
    std::map<Key, std::vector<const CTecher_Course_Element*>> byClass;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        byClass[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject}].push_back(a);
    }

    for (const SClassRef& cls : classes.ListClasses()) {
        const int g = cls.grade;
        const int c = cls.classNo;
        const bool liberal = cls.liberal;
        const std::string& gradeName = cls.gradeName;
        const std::string className = gradeName + std::to_string(c) + "班";
        const std::string stream = StreamName(gradeName, g, liberal);
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            lessons.GetSubjectName(k, subject);
            int needed = 0;
            if (!lessons.GetLessonCount(subject, g, liberal, needed) || needed < 0)
                needed = 0;
            const auto found = byClass.find({g, c, subject});
            if (found == byClass.end()) {
                if (needed > 0)
                    problems.push_back(
                        {ESeverity::MustFix, CCourse_Num::kFileName, lessons.GetFileLine(subject),
                         wug::Format("%s的%s每周%d节, 教师任课(%s)中却没有这个班的%s: "
                                     "为这个班安排%s教师, 或把%s的%s课时改为0",
                                     className.c_str(), Shown(subject).c_str(), needed,
                                     CTecher_Course::kFileName, Shown(subject).c_str(),
                                     Shown(subject).c_str(), stream.c_str(),
                                     Shown(subject).c_str())});
                continue;
            }
            const auto& list = found->second;
            int covered = 0;
            for (const auto* a : list)
                covered += std::max(0, a->m_nWeekly);
            const int first = list.front()->m_nFileLine;
            const std::string counts =
                wug::Format("%s 第%d行", CCourse_Num::kFileName, lessons.GetFileLine(subject));
            if (needed == 0) {
                // Each such assignment is a line of its own to mend.
                for (const auto* a : list)
                    problems.push_back(
                        {ESeverity::Warning, CTecher_Course::kFileName, a->m_nFileLine,
                         wug::Format("%s(%s)教%s的%s, 但%s没有%s课(%s): "
                                     "删去这条任课, 或在%s给%s的%s课时",
                                     a->m_TeacherName.c_str(), a->m_TeacherId.c_str(),
                                     className.c_str(), Shown(subject).c_str(),
                                     stream.c_str(), Shown(subject).c_str(), counts.c_str(),
                                     CCourse_Num::kFileName, stream.c_str(), Shown(subject).c_str())});
                continue;
            }
            if (covered < needed)
                problems.push_back(
                    {ESeverity::MustFix, CTecher_Course::kFileName, first,
                     wug::Format("%s的%s每周%d节(%s), 任课只安排了%d节: "
                                 "把这里的课数加%d节, 或为这个班再安排一位%s教师",
                                 className.c_str(), Shown(subject).c_str(), needed,
                                 counts.c_str(), covered, needed - covered,
                                 Shown(subject).c_str())});
            else if (covered > needed)
                problems.push_back(
                    {ESeverity::Warning, CTecher_Course::kFileName, first,
                     wug::Format("%s的%s每周%d节(%s), 任课却安排了%d节: 把这里的课数减%d节",
                                 className.c_str(), Shown(subject).c_str(), needed,
                                 counts.c_str(), covered, covered - needed)});
        }
    }

    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        std::string name;
        if (!teachers.GetName(a->m_TeacherId, name))
            problems.push_back(
                {ESeverity::MustFix, CTecher_Course::kFileName, a->m_nFileLine,
                 wug::Format("教师编号(%s)在教师档案(%s)中没有记录: "
                             "改成档案中的编号, 或先在教师档案中加上这位教师",
                             a->m_TeacherId.c_str(), CTecher::kFileName)});
    }
    return problems;
}
