#pragma once

#include "timetable/DrawSurface.h"

// A surface that shows nothing: for learning how many pages a drawing
// makes, and for checking that every Save is paired with a Restore.
class CNullSurface : public IDrawSurface {
public:
    void Save() override { ++m_depth; }
    void Restore() override { --m_depth; }
    void SelectFont(const SFont&) override {}
    void SelectDefaultPen() override {}
    void SelectPen(int, SRgb) override {}
    void SetTextColour(SRgb) override {}
    void Line(int, int, int, int) override {}
    void Polyline(const std::vector<SPoint>&) override {}
    void Text(int, int, const std::string&) override {}
    void XorRectangle(const SRect&, int, SRgb, SRgb) override {}

    // Saves not yet restored: zero after every complete drawing.
    int Depth() const { return m_depth; }

private:
    int m_depth = 0;
};
