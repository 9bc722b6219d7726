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

// The width the lines wrap at in a view `clientWidth` wide (0: not wrapped).
int WrapWidth(int clientWidth)
{
    return clientWidth > 0 ? std::max(1, clientWidth - kRightMargin) : 0;
}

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

CLogPane::SScroll CLogPane::StartLive(int clientHeight, int clientWidth)
{
    m_nLinesOnScreen = 0;
    m_nX = 0;
    m_nLineNumber = 0;
    m_nPageCount = 0;
    m_nLastRows = 1;
    m_Live.Start({WrapWidth(clientWidth), CPainterSurface::FontFor(kLineFont)});
    m_bLiveHeading = true;
    m_bLiveShown = true;
    ClearSelection();
    m_nY = CLogLayout::kFirstLineY;
    m_nLinesPerScreen = clientHeight / CLogLayout::kLineHeight;
    return {clientHeight, 0};
}

CLogPane::SScroll CLogPane::TurnLive(int clientHeight)
{
    m_nLinesOnScreen = 0;
    ++m_nPageCount;
    m_nY = 0;
    // A turned screen starts empty, and what was selected on it is gone.
    m_Live.Start(m_Live.Wrap());
    m_bLiveHeading = false;
    ClearSelection();
    return {m_nPageCount * clientHeight, (m_nPageCount - 1) * clientHeight};
}

CLogPane::SScroll CLogPane::AdvanceLive(int clientHeight, int clientWidth)
{
    SScroll scroll;
    ++m_nLineNumber;
    // Below the rows of the line before.
    m_nY += CLogLayout::kLineHeight * m_nLastRows;
    m_nLinesOnScreen += m_nLastRows;
    m_nLastRows = 1;
    if (m_nLinesPerScreen > 0 && m_nLinesOnScreen >= m_nLinesPerScreen)
        scroll = TurnLive(clientHeight);
    QColor colour;
    QString text;
    QString rest;
    if (!CLogLayout::SplitColoured(m_CurrentLine, colour, text, rest))
        return scroll;
    const int width = WrapWidth(clientWidth);
    if (width != m_Live.Wrap().width) {
        // The view was resized: the lines from here on wrap at its width,
        // on a fresh screen, so that the lines of one screen wrap alike.
        if (m_nY > 0 && !m_Live.Pieces().empty())
            scroll = TurnLive(clientHeight);
        m_Live.Start({width, m_Live.Wrap().font});
    }
    const CLogLayout::SPiece piece {
        m_nX, m_nY, true, colour, CLogLayout::NumberedLine(m_nLineNumber, text), {}, 0};
    const int rows = m_Live.Append(piece).Lines();
    // A wrapped line that would reach below the screen starts the next one.
    if (rows > 1 && m_nY > 0 && m_nY + rows * CLogLayout::kLineHeight > clientHeight) {
        scroll = TurnLive(clientHeight);
        CLogLayout::SPiece atTop = piece;
        atTop.y = 0;
        m_Live.Append(std::move(atTop));
    }
    m_nLastRows = rows;
    return scroll;
}

CLogPane::SScroll CLogPane::Lay(int clientHeight, int clientWidth)
{
    if (m_bLiveShown) {
        // The run is over: the selection is made in the whole log now.
        m_bLiveShown = false;
        ClearSelection();
    }
    m_Layout.Lay(m_Text, clientHeight, {WrapWidth(clientWidth), CPainterSurface::FontFor(kLineFont)});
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
    PaintPieces(painter, m_Layout, scroll, scroll + clientHeight);
    painter.restore();
}

void CLogPane::PaintPieces(QPainter& painter, const CLogLayout& shown, int top, int bottom) const
{
    painter.setFont(CPainterSurface::FontFor(kLineFont));
    const auto& pieces = shown.Pieces();
    auto first = std::lower_bound(pieces.begin(), pieces.end(), top - CLogLayout::kLineHeight,
                                  [](const CLogLayout::SPiece& p, int y) { return p.y < y; });
    // A wrapped line that starts above the view may reach into it.
    while (first != pieces.begin() && std::prev(first)->Bottom() > top)
        --first;
    const bool selecting = &shown == &Shown();
    const auto [from, to] = std::minmax(m_Anchor, m_Cursor);
    const QPalette palette = QGuiApplication::palette();
    for (auto it = first; it != pieces.end() && it->y <= bottom; ++it) {
        const int index = static_cast<int>(it - pieces.begin());
        QList<QTextLayout::FormatRange> selection;
        if (selecting && from != to && index >= from.piece && index <= to.piece) {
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
        shown.LayOut(*it, layout);
        layout.draw(&painter, QPointF(it->x, it->y), selection);
    }
}

void CLogPane::PressAt(int x, int y)
{
    m_Anchor = m_Cursor = Shown().PlaceAt(x, y);
}

void CLogPane::DragTo(int x, int y)
{
    m_Cursor = Shown().PlaceAt(x, y);
}

void CLogPane::SelectPieceAt(int x, int y)
{
    const CLogLayout::SPlace at = Shown().PlaceAt(x, y);
    if (Shown().Pieces().empty())
        return;
    m_Anchor = {at.piece, 0};
    m_Cursor = {at.piece, static_cast<int>(Shown().Pieces()[at.piece].text.size())};
}

void CLogPane::SelectAll()
{
    m_Anchor = {};
    m_Cursor = Shown().End();
}

QString CLogPane::SelectedText() const
{
    QString text = Shown().TextBetween(m_Anchor, m_Cursor);
    text.remove(QLatin1Char('\r'));
    return text;
}

void CLogPane::PaintLive(QPainter& painter, int clientHeight) const
{
    painter.save();
    if (m_bLiveHeading) {
        painter.setFont(CPainterSurface::FontFor(kHeadingFont));
        painter.setPen(Qt::black);
        TextAt(painter, CLogLayout::kHeadingX, CLogLayout::kHeadingY,
               QStringLiteral("祥情如下:"));
    }
    PaintPieces(painter, m_Live, 0, clientHeight);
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
