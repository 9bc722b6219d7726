#include "PageDrawing.h"

#include "timetable/NullSurface.h"

#include "timetable/Course.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Techer.h"

#include <utility>

CPageDrawing::CPageDrawing(EViewMode mode, int grade, int classNo, std::string teacherId,
                           SRect selection)
    : m_eMode(mode)
    , m_nGrade(grade)
    , m_nClass(classNo)
    , m_TeacherId(std::move(teacherId))
    , m_Selection(selection)
{
}

bool CPageDrawing::DrawsPages() const
{
    switch (m_eMode) {
    case EViewMode::AllClasses:
    case EViewMode::GradeClasses:
    case EViewMode::Class:
    case EViewMode::AllTeachers:
    case EViewMode::GradeTeachers:
    case EViewMode::Teacher:
    case EViewMode::Adjust:
        return true;
    default:
        return false;
    }
}

bool CPageDrawing::Draw(const CCourse& course, IDrawSurface& surface, int& pageCount) const
{
    constexpr int W = CCourse::kPageWidth;
    constexpr int H = CCourse::kPageHeight;
    switch (m_eMode) {
    case EViewMode::AllClasses:
        return course.DrawAllClassPages(surface, W, H, pageCount);
    case EViewMode::GradeClasses:
        return course.DrawGradeClassPages(surface, m_nGrade, W, H, pageCount);
    case EViewMode::Class:
        return course.DrawClassPage(surface, m_nGrade, m_nClass, W, H, pageCount, 1);
    case EViewMode::AllTeachers:
        return course.DrawAllTeacherPages(surface, W, H, pageCount, m_eTeacherOrder);
    case EViewMode::GradeTeachers:
        return course.DrawGradeTeacherPages(surface, m_nGrade, W, H, pageCount, m_eTeacherOrder);
    case EViewMode::Teacher:
        return course.DrawTeacherPage(surface, m_TeacherId, W, H, pageCount);
    case EViewMode::Adjust:
        return course.DrawAdjustPage(surface, m_nGrade, m_nClass, m_Selection, W, H, pageCount,
                                     1);
    default:
        return false;
    }
}

int CPageDrawing::CountPages(const CCourse& course) const
{
    CNullSurface nothing;
    int pageCount = 0;
    Draw(course, nothing, pageCount);
    return pageCount;
}

std::string CPageDrawing::Title(const CCourse& course) const
{
    std::string grade;
    if (m_nGrade > 0 && !course.ClassCounts().GetGradeName(m_nGrade, grade))
        grade = std::to_string(m_nGrade);
    switch (m_eMode) {
    case EViewMode::AllClasses:
        return "全校";
    case EViewMode::GradeClasses:
        return m_nGrade > 0 ? grade : "全校";
    case EViewMode::Class:
    case EViewMode::Adjust:
        return grade + "(" + std::to_string(m_nClass) + ")班";
    case EViewMode::AllTeachers:
        return "全校教师";
    case EViewMode::GradeTeachers:
        return (m_nGrade > 0 ? grade : std::string("全校")) + "教师";
    case EViewMode::Teacher: {
        std::string name;
        return course.Teachers().GetName(m_TeacherId, name) && !name.empty() ? name : m_TeacherId;
    }
    default:
        return {};
    }
}

bool CPageDrawing::ShowsTeacherList() const
{
    return m_eMode == EViewMode::AllTeachers || m_eMode == EViewMode::GradeTeachers;
}
