#pragma once

#include "LogLayout.h"

#include <QString>

#include <vector>

class IDrawSurface;
class QPainter;

// The progress log of the current or last run: its text, the live lines a
// run writes screen by screen, the whole log laid out once the run is over,
// and the log as printed pages. Live or whole, the lines wrap at the width
// of the view and what is shown may be selected and copied.
class CLogPane {
public:
    // What the view's scrolling is to do after a change, in pixels: the
    // height of the document and the position to scroll to (-1: keep).
    struct SScroll {
        int height = -1;
        int to = -1;
    };

    // A new run: the log starts with `text` (empty, or the optimisation's
    // heading).
    void Begin(const QString& text);
    // A line of the run ("<font color=%d>%s</font>\r\n").
    void AddLine(const QString& line);

    // The live log starts on a fresh screen at the top; its lines wrap at
    // `clientWidth` (0: not wrapped).
    SScroll StartLive(int clientHeight, int clientWidth = 0);
    // The last line added goes on the screen, wrapped at `clientWidth`; a
    // full screen turns first, and so does one too full for a wrapped line.
    SScroll AdvanceLive(int clientHeight, int clientWidth = 0);
    // Lays the whole log out for a client area `clientHeight` high, its
    // lines wrapped at `clientWidth` (0: not wrapped).
    SScroll Lay(int clientHeight, int clientWidth = 0);

    // The selection of what is shown (the live screen during a run, else
    // the whole log), by points of it (pixels, y from the top of the live
    // screen or of the laid-out log): a press starts it, a drag extends it.
    void PressAt(int x, int y);
    void DragTo(int x, int y);
    // The whole piece (a line of the log) under the point.
    void SelectPieceAt(int x, int y);
    void SelectAll();
    bool HasSelection() const { return m_Anchor != m_Cursor; }
    QString SelectedText() const;

    // The whole log, scrolled to `scroll`.
    void Paint(QPainter& painter, int scroll, int clientHeight) const;
    // The live lines of the current screen.
    void PaintLive(QPainter& painter, int clientHeight) const;

    // The log as A4 landscape pages (the page units of the timetables),
    // for printing and PDF; 0 when there is no log.
    int PrintedPageCount() const;
    // Draws every printed page, page n below page n - 1.
    void DrawPrinted(IDrawSurface& surface) const;

    const QString& Text() const { return m_Text; }
    const QString& CurrentLine() const { return m_CurrentLine; }
    int LineNumber() const { return m_nLineNumber; }
    int PageCount() const { return m_nPageCount; }
    int LinesPerScreen() const { return m_nLinesPerScreen; }
    const std::vector<CLogLayout::SPiece>& LiveLines() const { return m_Live.Pieces(); }
    const CLogLayout& LiveLayout() const { return m_Live; }
    const CLogLayout& Layout() const { return m_Layout; }

private:
    // The layout the selection is made in: the live screen or the whole log.
    const CLogLayout& Shown() const { return m_bLiveShown ? m_Live : m_Layout; }
    // The next live screen, empty.
    SScroll TurnLive(int clientHeight);
    void ClearSelection() { m_Anchor = m_Cursor = {}; }
    // The pieces of `layout` between `top` and `bottom`, the selection
    // highlighted.
    void PaintPieces(QPainter& painter, const CLogLayout& layout, int top, int bottom) const;

    QString m_Text;
    QString m_CurrentLine;
    int m_nX = 0;
    int m_nY = 0;
    int m_nLineNumber = 0;
    int m_nLinesPerScreen = 0;
    int m_nLinesOnScreen = 0;
    int m_nPageCount = 0;
    // The rows the last live line took (more than one when it wrapped).
    int m_nLastRows = 1;
    bool m_bLiveHeading = false;
    bool m_bLiveShown = false;
    CLogLayout m_Live;
    CLogLayout m_Layout;
    CLogLayout::SPlace m_Anchor;
    CLogLayout::SPlace m_Cursor;
};
