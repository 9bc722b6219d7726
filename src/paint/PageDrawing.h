#pragma once

#include "timetable/PageRect.h"

#include <string>

class CCourse;
class IDrawSurface;

// What a timetable drawing shows, by the view's display modes: every class
// of the school (21) or of a grade (22), one class (23), every teacher of
// the school (31) or of a grade (32), one teacher (33), or the adjustment
// page of one class (40). Any other mode draws nothing.
class CPageDrawing {
public:
    enum EMode {
        kNone = 0,
        kAllClasses = 21,
        kGradeClasses = 22,
        kClass = 23,
        kAllTeachers = 31,
        kGradeTeachers = 32,
        kTeacher = 33,
        kAdjust = 40,
    };

    CPageDrawing() = default;
    CPageDrawing(int mode, int grade, int classNo, std::string teacherId,
                 SRect selection = SRect::NoSelection());

    int Mode() const { return m_nMode; }
    // A mode that draws timetable pages.
    bool DrawsPages() const;

    // Draws on the surface with the view's page (2970 x 2100) and writes the
    // page count as the drawing operation does: a class that cannot be found
    // draws nothing and leaves pageCount alone. False when the operation fails
    // or the mode draws nothing.
    bool Draw(const CCourse& course, IDrawSurface& surface, int& pageCount) const;
    // The pages the drawing makes (0 when it draws nothing).
    int CountPages(const CCourse& course) const;

private:
    int m_nMode = kNone;
    int m_nGrade = 0;
    int m_nClass = 0;
    std::string m_TeacherId;
    SRect m_Selection = SRect::NoSelection();
};
