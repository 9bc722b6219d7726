#pragma once

// A rectangle of a timetable page in 0.1 mm, y downward from the top-left
// of page 1. A point (x, y) lies inside when left <= x < right and
// top <= y < bottom.
struct SRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The hover highlight's "no highlight".
    static constexpr SRect Empty() { return {}; }
    // The selection rectangle's "no selection".
    static constexpr SRect NoSelection() { return {1, 1, 1, 1}; }

    // True when the rectangle covers no area, as both values above.
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const
    {
        return left <= x && x < right && top <= y && y < bottom;
    }
    // The rectangle moved in by `by` on every side.
    constexpr SRect Shrunk(int by) const { return {left + by, top + by, right - by, bottom - by}; }

    constexpr bool operator==(const SRect&) const = default;
};
