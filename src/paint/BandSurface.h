#pragma once

#include "timetable/DrawSurface.h"

// Passes on to another surface only what may show within a band of y
// (top <= y < bottom, in page units): one sheet of a printed drawing, or
// the part of a long drawing that is on the screen. Fonts, pens and
// colours always pass, so the target's state follows the drawing's.
class CBandSurface : public IDrawSurface {
public:
    CBandSurface(IDrawSurface& target, int top, int bottom);

    void Save() override;
    void Restore() override;
    void SelectFont(const SFont& font) override;
    void SelectDefaultPen() override;
    void SelectPen(int width, SRgb colour) override;
    void SetTextColour(SRgb colour) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Polyline(const std::vector<SPoint>& points) override;
    void Text(int x, int y, const std::string& utf8) override;
    void XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush) override;

    // Drawing operations passed on, and held back.
    int Passed() const { return m_nPassed; }
    int HeldBack() const { return m_nHeldBack; }

private:
    // True (and counted) when [low, high] meets the band.
    bool Shows(int low, int high);

    IDrawSurface& m_target;
    int m_nTop;
    int m_nBottom;
    int m_nPassed = 0;
    int m_nHeldBack = 0;
};
