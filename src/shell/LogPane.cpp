#include "LogPane.h"

#include "PainterSurface.h"

#include "timetable/Course.h"
#include "timetable/DrawSurface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int kLineFontHeight = 18;
constexpr int kPrintedLineFontHeight = 45;
const SFont kHeadingFont {"楷体_GB2312", 26, 800, false};
const SFont kLineFont {"楷体_GB2312", kLineFontHeight, 400, false};

// The printed log: heading and lines in page units (0.1 mm).
const SFont kPrintedHeadingFont {"楷体_GB2312", 70, 800, false};
const SFont kPrintedLineFont {"楷体_GB2312", kPrintedLineFontHeight, 400, false};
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

// The margin the lines keep from the right edge of the view.
constexpr int kRightMargin = 8;

// The printed lines wrap at the page's width less its margins, measured in
// the screen's line font (the printed font is kPrintedLineFontHeight /
// kLineFontHeight times as large).
constexpr int kPrintedWrapWidth =
    (CCourse::kPageWidth - 2 * kPrintedMargin) * kLineFontHeight / kPrintedLineFontHeight;

// The whole log laid out as one screen without turns, for the pages.
CLogLayout Unturned(const QString& text)
{
    CLogLayout layout;
    layout.Lay(text, 0, {kPrintedWrapWidth, CPainterSurface::FontFor(kLineFont)});
    return layout;
}

} // namespace

void CLogPane::Begin(const QString& text)
{
    m_Text = text;
    m_nPageCount = 0;
    m_Anchor = m_Cursor = {};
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
            {m_nX, m_nY, true, colour, CLogLayout::NumberedLine(m_nLineNumber, text), {}, 0});
    return scroll;
}

CLogPane::SScroll CLogPane::Lay(int clientHeight, int clientWidth)
{
    m_Layout.Lay(m_Text, clientHeight,
                 {clientWidth > 0 ? std::max(1, clientWidth - kRightMargin) : 0,
                  CPainterSurface::FontFor(kLineFont)});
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
    // A wrapped line that starts above the view may reach into it.
    while (first != pieces.begin() && std::prev(first)->Bottom() > scroll)
        --first;
    const auto [from, to] = std::minmax(m_Anchor, m_Cursor);
    const QPalette palette = QGuiApplication::palette();
    const int bottom = scroll + clientHeight;
    for (auto it = first; it != pieces.end() && it->y <= bottom; ++it) {
        const int index = static_cast<int>(it - pieces.begin());
        QList<QTextLayout::FormatRange> selection;
        if (from != to && index >= from.piece && index <= to.piece) {
            QTextLayout::FormatRange range;
            range.start = index == from.piece ? from.offset : 0;
            range.length = (index == to.piece ? to.offset : static_cast<int>(it->text.size())) - range.start;
            range.format.setBackground(palette.brush(QPalette::Highlight));
            range.format.setForeground(palette.brush(QPalette::HighlightedText));
            if (range.length > 0)
                selection.push_back(range);
        }
        painter.setPen(it->coloured ? it->colour : QColor(Qt::black));
        QTextLayout layout;
        m_Layout.LayOut(*it, layout);
        layout.draw(&painter, QPointF(it->x, it->y), selection);
    }
    painter.restore();
}

void CLogPane::PressAt(int x, int y)
{
    m_Anchor = m_Cursor = m_Layout.PlaceAt(x, y);
}

void CLogPane::DragTo(int x, int y)
{
    m_Cursor = m_Layout.PlaceAt(x, y);
}

void CLogPane::SelectPieceAt(int x, int y)
{
    const CLogLayout::SPlace at = m_Layout.PlaceAt(x, y);
    if (m_Layout.Pieces().empty())
        return;
    m_Anchor = {at.piece, 0};
    m_Cursor = {at.piece, static_cast<int>(m_Layout.Pieces()[at.piece].text.size())};
}

void CLogPane::SelectAll()
{
    m_Anchor = {};
    m_Cursor = m_Layout.End();
}

QString CLogPane::SelectedText() const
{
    QString text = m_Layout.TextBetween(m_Anchor, m_Cursor);
    text.remove(QLatin1Char('\r'));
    return text;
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
    const int lastRow = 1
        + (layout.Pieces().back().Bottom() - CLogLayout::kLineHeight - CLogLayout::kFirstLineY)
            / CLogLayout::kLineHeight;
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
        const QColor colour = piece.coloured ? piece.colour : QColor(Qt::black);
        surface.SetTextColour({colour.red(), colour.green(), colour.blue()});
        // Each line of a wrapped piece on a row of its own.
        for (int k = 0; k < piece.Lines(); ++k) {
            const qsizetype start = k == 0 ? 0 : piece.breaks[k - 1];
            const qsizetype end = k + 1 < piece.Lines() ? piece.breaks[k] : piece.text.size();
            const int row = 1 + (piece.y - CLogLayout::kFirstLineY) / CLogLayout::kLineHeight + k;
            const int page = row / kPrintedLinesPerPage;
            const int y = page * CCourse::kPageHeight + kPrintedMargin
                + (row % kPrintedLinesPerPage) * kPrintedLineHeight;
            const int indent = k == 0 ? 0 : piece.indent * kPrintedLineFontHeight / kLineFontHeight;
            const int x = kPrintedMargin + piece.x * kPrintedLineHeight / CLogLayout::kLineHeight + indent;
            surface.Text(x, y, Printable(piece.text.mid(start, end - start)).toStdString());
        }
    }
    surface.Restore();
}
