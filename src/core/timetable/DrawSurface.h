#pragma once

#include "timetable/PageRect.h"

#include <string>
#include <vector>

// An RGB colour, each component 0..255.
struct SRgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    constexpr bool operator==(const SRgb&) const = default;
};

struct SPoint {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const SPoint&) const = default;
};

// A font by face name ("宋体", "楷体_GB2312"), character height in 0.1 mm,
// weight (400 normal, 800 bold) and slant. A surface substitutes a face it
// does not have.
struct SFont {
    std::string face;
    int height = 0;
    int weight = 400;
    bool italic = false;

    bool operator==(const SFont&) const = default;
};

// What timetable pages are drawn on: a screen, a printed sheet or a PDF
// page, or a recorder in the tests. Coordinates are 0.1 mm, x to the right
// and y downward from the top-left corner of page 1; page n occupies y from
// (n - 1) * page height to n * page height.
//
// The surface has a current font, pen and text colour. Save() keeps them on
// a stack and Restore() puts the last kept ones back; every drawing
// operation of the timetable pairs the two so that the caller gets back
// what it had selected.
class IDrawSurface {
public:
    virtual ~IDrawSurface() = default;

    virtual void Save() = 0;
    virtual void Restore() = 0;

    virtual void SelectFont(const SFont& font) = 0;
    // The thin default pen: black, one device pixel wide.
    virtual void SelectDefaultPen() = 0;
    // A solid pen `width` units wide.
    virtual void SelectPen(int width, SRgb colour) = 0;
    virtual void SetTextColour(SRgb colour) = 0;

    // Lines and polylines are drawn with the current pen.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void Polyline(const std::vector<SPoint>& points) = 0;
    // Writes `utf8` in the current font and text colour, on a transparent
    // background, with the top-left of its first character cell at (x, y).
    virtual void Text(int x, int y, const std::string& utf8) = 0;

    // Outlines `rect` with a solid pen `penWidth` wide in `pen` and fills it
    // with `brush`, both combined with what lies underneath by exclusive-or,
    // so that drawing the same rectangle again restores the surface. Leaves
    // the current pen and the ordinary drawing mode in place. Callers hand
    // in rectangles with an area only.
    virtual void XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush) = 0;
};
