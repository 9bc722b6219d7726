#include "PageDrawing.h"

#include "timetable/NullSurface.h"

#include "timetable/Course.h"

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
        return course.DrawAllTeacherPages(surface, W, H, pageCount);
    case EViewMode::GradeTeachers:
        return course.DrawGradeTeacherPages(surface, m_nGrade, W, H, pageCount);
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
