#include "PageDrawing.h"

#include "timetable/NullSurface.h"

#include "timetable/Course.h"

#include <utility>

CPageDrawing::CPageDrawing(int mode, int grade, int classNo, std::string teacherId,
                           SRect selection)
    : m_nMode(mode)
    , m_nGrade(grade)
    , m_nClass(classNo)
    , m_TeacherId(std::move(teacherId))
    , m_Selection(selection)
{
}

bool CPageDrawing::DrawsPages() const
{
    switch (m_nMode) {
    case kAllClasses:
    case kGradeClasses:
    case kClass:
    case kAllTeachers:
    case kGradeTeachers:
    case kTeacher:
    case kAdjust:
        return true;
    default:
        return false;
    }
}

bool CPageDrawing::Draw(const CCourse& course, IDrawSurface& surface, int& pageCount) const
{
    constexpr int W = CCourse::kPageWidth;
    constexpr int H = CCourse::kPageHeight;
    switch (m_nMode) {
    case kAllClasses:
        return course.DrawAllClassPages(surface, W, H, pageCount);
    case kGradeClasses:
        return course.DrawGradeClassPages(surface, m_nGrade, W, H, pageCount);
    case kClass:
        return course.DrawClassPage(surface, m_nGrade, m_nClass, W, H, pageCount, 1);
    case kAllTeachers:
        return course.DrawAllTeacherPages(surface, W, H, pageCount);
    case kGradeTeachers:
        return course.DrawGradeTeacherPages(surface, m_nGrade, W, H, pageCount);
    case kTeacher:
        return course.DrawTeacherPage(surface, m_TeacherId, W, H, pageCount);
    case kAdjust:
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
