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

namespace {

using Assignments = std::vector<const CTecher_Course_Element*>;

// One class's subject as the lesson counts and the assignments have it.
struct SClassSubject {
    std::string className; // "初一1班"
    std::string stream;    // "初一", "高二文科班"
    std::string subject;
    int needed = 0;        // lessons a week by the lesson counts
    int countsLine = 0;    // the subject's line in KSWH.txt
};

// A class's lessons of a subject with no assignment at all.
void CheckUnassigned(const SClassSubject& cs, std::vector<SSchoolProblem>& problems)
{
    if (cs.needed <= 0)
        return;
    problems.push_back({ESeverity::MustFix, CCourse_Num::kFileName, cs.countsLine,
                        wug::Format("%s的%s每周%d节, 教师任课(%s)中却没有这个班的%s: "
                                    "为这个班安排%s教师, 或把%s的%s课时改为0",
                                    cs.className.c_str(), Shown(cs.subject).c_str(), cs.needed,
                                    CTecher_Course::kFileName, Shown(cs.subject).c_str(),
                                    Shown(cs.subject).c_str(), cs.stream.c_str(), Shown(cs.subject).c_str())});
}

// Assignments to a class whose grade or stream has no lessons of the
// subject: each a line of its own to mend.
void CheckWithoutLessons(const SClassSubject& cs, const Assignments& list, std::vector<SSchoolProblem>& problems)
{
    const std::string counts = wug::Format("%s 第%d行", CCourse_Num::kFileName, cs.countsLine);
    for (const auto* a : list)
        problems.push_back({ESeverity::Warning, CTecher_Course::kFileName, a->m_nFileLine,
                            wug::Format("%s(%s)教%s的%s, 但%s没有%s课(%s): "
                                        "删去这条任课, 或在%s给%s的%s课时",
                                        a->m_TeacherName.c_str(), a->m_TeacherId.c_str(),
                                        cs.className.c_str(), Shown(cs.subject).c_str(), cs.stream.c_str(),
                                        Shown(cs.subject).c_str(), counts.c_str(), CCourse_Num::kFileName,
                                        cs.stream.c_str(), Shown(cs.subject).c_str())});
}

// Assignments that give the class more or fewer lessons than it has.
void CheckAssignedCount(const SClassSubject& cs, const Assignments& list, std::vector<SSchoolProblem>& problems)
{
    int covered = 0;
    for (const auto* a : list)
        covered += std::max(0, a->m_nWeekly);
    const int first = list.front()->m_nFileLine;
    const std::string counts = wug::Format("%s 第%d行", CCourse_Num::kFileName, cs.countsLine);
    if (covered < cs.needed)
        problems.push_back({ESeverity::MustFix, CTecher_Course::kFileName, first,
                            wug::Format("%s的%s每周%d节(%s), 任课只安排了%d节: "
                                        "把这里的课数加%d节, 或为这个班再安排一位%s教师",
                                        cs.className.c_str(), Shown(cs.subject).c_str(), cs.needed,
                                        counts.c_str(), covered, cs.needed - covered,
                                        Shown(cs.subject).c_str())});
    else if (covered > cs.needed)
        problems.push_back({ESeverity::Warning, CTecher_Course::kFileName, first,
                            wug::Format("%s的%s每周%d节(%s), 任课却安排了%d节: 把这里的课数减%d节",
                                        cs.className.c_str(), Shown(cs.subject).c_str(), cs.needed,
                                        counts.c_str(), covered, covered - cs.needed)});
}

// Assignments whose teacher number has no record.
void CheckTeacherRecords(const CTecher& teachers, const CTecher_Course& assignments,
                         std::vector<SSchoolProblem>& problems)
{
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        std::string name;
        if (!teachers.GetName(a->m_TeacherId, name))
            problems.push_back({ESeverity::MustFix, CTecher_Course::kFileName, a->m_nFileLine,
                                wug::Format("教师编号(%s)在教师档案(%s)中没有记录: "
                                            "改成档案中的编号, 或先在教师档案中加上这位教师",
                                            a->m_TeacherId.c_str(), CTecher::kFileName)});
    }
}

} // namespace

std::vector<SSchoolProblem> CheckAssignments(const CClass_Num& classes, const CCourse_Num& lessons,
                                             const CTecher& teachers, const CTecher_Course& assignments)
{
    std::vector<SSchoolProblem> problems;
    using Key = std::tuple<int, int, std::string>; // grade, class, subject
    std::map<Key, Assignments> byClass;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        assignments.GetAssignmentAt(i, a);
        byClass[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject}].push_back(a);
    }
    for (const SClassRef& cls : classes.ListClasses()) {
        SClassSubject cs;
        cs.className = cls.gradeName + std::to_string(cls.classNo) + "班";
        cs.stream = StreamName(cls.gradeName, cls.grade, cls.liberal);
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            cs.subject.clear();
            lessons.GetSubjectName(k, cs.subject);
            if (!lessons.GetLessonCount(cs.subject, cls.grade, cls.liberal, cs.needed) || cs.needed < 0)
                cs.needed = 0;
            cs.countsLine = lessons.GetFileLine(cs.subject);
            const auto found = byClass.find({cls.grade, cls.classNo, cs.subject});
            if (found == byClass.end())
                CheckUnassigned(cs, problems);
            else if (cs.needed == 0)
                CheckWithoutLessons(cs, found->second, problems);
            else
                CheckAssignedCount(cs, found->second, problems);
        }
    }
    CheckTeacherRecords(teachers, assignments, problems);
    return problems;
}
