#include "LogPane.h"

#include "PainterSurface.h"

#include "timetable/Course.h"
#include "timetable/DrawSurface.h"

#include <QPainter>

#include <algorithm>

namespace {

const SFont kHeadingFont {"楷体_GB2312", 26, 800, false};
const SFont kLineFont {"楷体_GB2312", 18, 400, false};

// The printed log: heading and lines in page units (0.1 mm).
const SFont kPrintedHeadingFont {"楷体_GB2312", 70, 800, false};
const SFont kPrintedLineFont {"楷体_GB2312", 45, 400, false};
constexpr int kPrintedMargin = 150;
constexpr int kPrintedLineHeight = 60;
constexpr int kPrintedLinesPerPage =
    (CCourse::kPageHeight - 2 * kPrintedMargin) / kPrintedLineHeight;

QString Printable(const QString& text)
{
    QString shown = text;
    shown.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return shown;
}

// Writes a text with the top-left of its first character cell at (x, y).
void TextAt(QPainter& painter, int x, int y, const QString& text)
{
    CPainterSurface::WriteText(painter, x, y + painter.fontMetrics().ascent(), Printable(text));
}

// The whole log laid out as one screen without turns.
CLogLayout Unturned(const QString& text)
{
    CLogLayout layout;
    layout.Lay(text, 0);
    return layout;
}

} // namespace

void CLogPane::Begin(const QString& text)
{
    m_Text = text;
    m_nPageCount = 0;
}

void CLogPane::AddLine(const QString& line)
{
    m_Text += line;
    m_CurrentLine = line;
}

CLogPane::SScroll CLogPane::StartLive(int clientHeight)
{
    m_nLinesOnScreen = 0;
    m_nX = 0;
    m_nLineNumber = 0;
    m_nPageCount = 0;
    m_LiveLines.clear();
    m_bLiveHeading = true;
    m_nY = CLogLayout::kFirstLineY;
    m_nLinesPerScreen = clientHeight / CLogLayout::kLineHeight;
    return {clientHeight, 0};
}

CLogPane::SScroll CLogPane::AdvanceLive(int clientHeight)
{
    SScroll scroll;
    ++m_nLineNumber;
    m_nY += CLogLayout::kLineHeight;
    ++m_nLinesOnScreen;
    if (m_nLinesOnScreen == m_nLinesPerScreen) {
        m_nLinesOnScreen = 0;
        ++m_nPageCount;
        scroll = {m_nPageCount * clientHeight, (m_nPageCount - 1) * clientHeight};
        m_nY = 0;
        // A turned screen starts empty.
        m_LiveLines.clear();
        m_bLiveHeading = false;
    }
    QColor colour;
    QString text;
    QString rest;
    if (CLogLayout::SplitColoured(m_CurrentLine, colour, text, rest))
        m_LiveLines.push_back(
            {m_nX, m_nY, true, colour, CLogLayout::NumberedLine(m_nLineNumber, text)});
    return scroll;
}

CLogPane::SScroll CLogPane::Lay(int clientHeight)
{
    m_Layout.Lay(m_Text, clientHeight);
    const auto& turns = m_Layout.Turns();
    const int screens = static_cast<int>(turns.size());
    if (screens <= m_nPageCount)
        return {};
    m_nPageCount = screens;
    return {(screens + 1) * clientHeight, turns.back()};
}

void CLogPane::Paint(QPainter& painter, int scroll, int clientHeight) const
{
    painter.save();
    painter.translate(0, -scroll);
    painter.setFont(CPainterSurface::FontFor(kHeadingFont));
    painter.setPen(Qt::black);
    TextAt(painter, CLogLayout::kHeadingX, CLogLayout::kHeadingY,
           QStringLiteral("排课祥情如下:"));
    painter.setFont(CPainterSurface::FontFor(kLineFont));
    const auto& pieces = m_Layout.Pieces();
    const int top = scroll - CLogLayout::kLineHeight;
    auto first = std::lower_bound(pieces.begin(), pieces.end(), top,
                                  [](const CLogLayout::SPiece& p, int y) { return p.y < y; });
    const int bottom = scroll + clientHeight;
    for (auto it = first; it != pieces.end() && it->y <= bottom; ++it) {
        painter.setPen(it->coloured ? it->colour : QColor(Qt::black));
        TextAt(painter, it->x, it->y, it->text);
    }
    painter.restore();
}

void CLogPane::PaintLive(QPainter& painter) const
{
    painter.save();
    if (m_bLiveHeading) {
        painter.setFont(CPainterSurface::FontFor(kHeadingFont));
        painter.setPen(Qt::black);
        TextAt(painter, CLogLayout::kHeadingX, CLogLayout::kHeadingY,
               QStringLiteral("祥情如下:"));
    }
    painter.setFont(CPainterSurface::FontFor(kLineFont));
    for (const auto& line : m_LiveLines) {
        painter.setPen(line.colour);
        TextAt(painter, line.x, line.y, line.text);
    }
    painter.restore();
}

int CLogPane::PrintedPageCount() const
{
    if (m_Text.isEmpty())
        return 0;
    const CLogLayout layout = Unturned(m_Text);
    if (layout.Pieces().empty())
        return 0;
    // Row 0 of page 1 holds the heading.
    const int lastRow = 1 + (layout.Pieces().back().y - CLogLayout::kFirstLineY) / CLogLayout::kLineHeight;
    return lastRow / kPrintedLinesPerPage + 1;
}

void CLogPane::DrawPrinted(IDrawSurface& surface) const
{
    const CLogLayout layout = Unturned(m_Text);
    surface.Save();
    surface.SelectFont(kPrintedHeadingFont);
    surface.SetTextColour({0, 0, 0});
    surface.Text(CCourse::kPageWidth / 2 - 300, kPrintedMargin - 20, "排课祥情如下:");
    surface.SelectFont(kPrintedLineFont);
    for (const auto& piece : layout.Pieces()) {
        const int row = 1 + (piece.y - CLogLayout::kFirstLineY) / CLogLayout::kLineHeight;
        const int page = row / kPrintedLinesPerPage;
        const int y = page * CCourse::kPageHeight + kPrintedMargin
            + (row % kPrintedLinesPerPage) * kPrintedLineHeight;
        const int x = kPrintedMargin + piece.x * kPrintedLineHeight / CLogLayout::kLineHeight;
        const QColor colour = piece.coloured ? piece.colour : QColor(Qt::black);
        surface.SetTextColour({colour.red(), colour.green(), colour.blue()});
        surface.Text(x, y, Printable(piece.text).toStdString());
    }
    surface.Restore();
}
