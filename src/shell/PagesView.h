#pragma once

#include "PageDrawing.h"
#include "ViewMode.h"

#include "timetable/DrawSurface.h"
#include "timetable/PageRect.h"

#include <QPoint>
#include <QString>

class CCourse;
class QAbstractScrollArea;
class QPainter;
class QRect;

// The timetable pages on the view: what is chosen (mode, grade, class,
// teacher, the selected cell of the adjustment page), the page count of
// the last drawing, and the mapping between page units (0.1 mm, y downward
// from the top of page 1) and the pixels of the view, where the pages are
// fitted to the view's width, or whole into the view.
class CPagesView {
public:
    CPagesView(QAbstractScrollArea& area, CCourse& course);

    void SetMode(EViewMode mode) { m_eMode = mode; }
    EViewMode Mode() const { return m_eMode; }
    void ChooseGrade(int grade) { m_nGrade = grade; }
    void ChooseClass(int grade, int classNo);
    void ChooseTeacher(const QString& id) { m_TeacherId = id; }
    int Grade() const { return m_nGrade; }
    int ClassNo() const { return m_nClass; }
    const QString& TeacherId() const { return m_TeacherId; }

    void SetSelection(SRect selection) { m_Selection = selection; }
    SRect Selection() const { return m_Selection; }

    CPageDrawing Drawing() const;
    // Pages of the last timetable drawing; a drawing that finds nothing
    // leaves it alone.
    int PageCount() const { return m_nPageCount; }
    // Draws the current choice once without showing it, for its page count.
    void Count();
    // Draws the pages that fall in `area` (viewport pixels); the page count
    // is written as the drawing goes. True when it changed.
    bool Paint(QPainter& painter, const QRect& area, const SRect& hover);

    // "适合窗口": a whole page fits the view, not only its width.
    void SetFitPage(bool fit) { m_bFitPage = fit; }
    bool FitsPage() const { return m_bFitPage; }

    // Pixels per page unit: the pages fill the view's width; the
    // adjustment page, and every page when fitted, its height too.
    double Scale() const;
    // Where page x = 0 lies in the view: a page narrower than the view
    // stands in its middle.
    int Left() const;
    QPoint ViewportPoint(int x, int y) const;
    SPoint PagePoint(const QPoint& viewportPoint) const;
    // The height of the pages in viewport pixels.
    int PixelHeight() const;
    // The pixels of the view's width the pages may take: all of it but for
    // the holding area beside the adjustment page.
    int PageAreaWidth() const;

    CCourse& Course() { return m_course; }
    const CCourse& Course() const { return m_course; }

private:
    QAbstractScrollArea& m_area;
    CCourse& m_course;
    EViewMode m_eMode = EViewMode::None;
    int m_nGrade = 0;
    int m_nClass = 0;
    QString m_TeacherId;
    SRect m_Selection = SRect::NoSelection();
    int m_nPageCount = 0;
    bool m_bFitPage = false;
};
