#pragma once

#include "timetable/DrawSurface.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A drawing surface for tests: records every call with its arguments, and
// with each line, polyline and text the pen, font and colour in effect.
class CRecordingSurface : public IDrawSurface {
public:
    // The pen in effect: nullopt width for the thin default pen.
    struct SPen {
        std::optional<int> width;
        SRgb colour;
        bool IsDefault() const { return !width.has_value(); }
        bool operator==(const SPen&) const = default;
    };
    struct SState {
        SFont font {"(initial)", 1, 400, false};
        SPen pen;
        SRgb textColour {1, 2, 3};
        bool operator==(const SState&) const = default;
    };
    struct SText {
        int x;
        int y;
        std::string text;
        SFont font;
        SRgb colour;
    };
    struct SLine {
        int x1;
        int y1;
        int x2;
        int y2;
        SPen pen;
    };
    struct SPolyline {
        std::vector<SPoint> points;
        SPen pen;
    };
    struct SXorRectangle {
        SRect rect;
        int penWidth;
        SRgb pen;
        SRgb brush;
    };
    // One call in order: its kind and the index into its own list (-1 for
    // the state calls).
    enum class EKind {
        Save, Restore, Font, DefaultPen, Pen, TextColour, Line, Polyline, Text, Xor
    };
    struct SCall {
        EKind kind;
        int index;
    };

    void Save() override
    {
        m_saved.push_back(m_state);
        Log(EKind::Save, -1);
    }
    void Restore() override
    {
        if (m_saved.empty())
            throw std::logic_error("Restore without Save");
        m_state = m_saved.back();
        m_saved.pop_back();
        Log(EKind::Restore, -1);
    }
    void SelectFont(const SFont& font) override
    {
        m_state.font = font;
        Log(EKind::Font, -1);
    }
    void SelectDefaultPen() override
    {
        m_state.pen = SPen {};
        Log(EKind::DefaultPen, -1);
    }
    void SelectPen(int width, SRgb colour) override
    {
        m_state.pen = SPen {width, colour};
        Log(EKind::Pen, -1);
    }
    void SetTextColour(SRgb colour) override
    {
        m_state.textColour = colour;
        Log(EKind::TextColour, -1);
    }
    void Line(int x1, int y1, int x2, int y2) override
    {
        lines.push_back({x1, y1, x2, y2, m_state.pen});
        Log(EKind::Line, static_cast<int>(lines.size()) - 1);
    }
    void Polyline(const std::vector<SPoint>& points) override
    {
        polylines.push_back({points, m_state.pen});
        Log(EKind::Polyline, static_cast<int>(polylines.size()) - 1);
    }
    void Text(int x, int y, const std::string& utf8) override
    {
        texts.push_back({x, y, utf8, m_state.font, m_state.textColour});
        Log(EKind::Text, static_cast<int>(texts.size()) - 1);
    }
    void XorRectangle(const SRect& rect, int penWidth, SRgb pen, SRgb brush) override
    {
        xorRectangles.push_back({rect, penWidth, pen, brush});
        Log(EKind::Xor, static_cast<int>(xorRectangles.size()) - 1);
    }

    const SState& State() const { return m_state; }
    int SaveDepth() const { return static_cast<int>(m_saved.size()); }
    // Nothing drawn (state calls may have been made).
    bool NothingDrawn() const
    {
        return lines.empty() && polylines.empty() && texts.empty() && xorRectangles.empty();
    }
    // The texts equal to `text`, in order.
    std::vector<SText> TextsOf(const std::string& text) const
    {
        std::vector<SText> found;
        for (const auto& t : texts)
            if (t.text == text)
                found.push_back(t);
        return found;
    }
    void Clear() { *this = CRecordingSurface {}; }

    std::vector<SCall> calls;
    std::vector<SText> texts;
    std::vector<SLine> lines;
    std::vector<SPolyline> polylines;
    std::vector<SXorRectangle> xorRectangles;

private:
    void Log(EKind kind, int index) { calls.push_back({kind, index}); }

    SState m_state;
    std::vector<SState> m_saved;
};
