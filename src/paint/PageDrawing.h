#pragma once

#include "ViewMode.h"

#include "timetable/PageRect.h"

#include <string>

#include "timetable/Course.h"

class IDrawSurface;

// What a timetable drawing shows, by the view's display modes: every class
// of the school or of a grade, one class, every teacher of the school or of
// a grade, one teacher, or the adjustment page of one class. Any other mode
// draws nothing.
class CPageDrawing {
public:
    CPageDrawing() = default;
    CPageDrawing(EViewMode mode, int grade, int classNo, std::string teacherId,
                 SRect selection = SRect::NoSelection());

    EViewMode Mode() const { return m_eMode; }
    // A mode that draws timetable pages.
    bool DrawsPages() const;

    // Draws on the surface with the view's page (2970 x 2100) and writes the
    // page count as the drawing operation does: a class that cannot be found
    // draws nothing and leaves pageCount alone. False when the operation fails
    // or the mode draws nothing.
    bool Draw(const CCourse& course, IDrawSurface& surface, int& pageCount) const;
    // The pages the drawing makes (0 when it draws nothing).
    int CountPages(const CCourse& course) const;
    // Whether the drawing is the pages of many teachers, whose order may be
    // chosen (SetTeacherOrder; first met unless chosen).
    bool ShowsTeacherList() const;
    void SetTeacherOrder(CCourse::ETeacherOrder order) { m_eTeacherOrder = order; }

    // What the drawing shows, in words, for the name of a file it is
    // written to: "初一(1)班", "初一", "全校", "初一教师", "全校教师" or the
    // teacher's name; empty when it draws nothing.
    std::string Title(const CCourse& course) const;

private:
    EViewMode m_eMode = EViewMode::None;
    int m_nGrade = 0;
    int m_nClass = 0;
    std::string m_TeacherId;
    SRect m_Selection = SRect::NoSelection();
    CCourse::ETeacherOrder m_eTeacherOrder = CCourse::ETeacherOrder::FirstMet;
};
