#pragma once

#include "timetable/DrawSurface.h"

// A surface that shows nothing: for learning how many pages a drawing makes.
class CNullSurface : public IDrawSurface {
public:
    void Save() override {}
    void Restore() override {}
    void SelectFont(const SFont&) override {}
    void SelectDefaultPen() override {}
    void SelectPen(int, SRgb) override {}
    void SetTextColour(SRgb) override {}
    void Line(int, int, int, int) override {}
    void Polyline(const std::vector<SPoint>&) override {}
    void Text(int, int, const std::string&) override {}
    void XorRectangle(const SRect&, int, SRgb, SRgb) override {}
};
