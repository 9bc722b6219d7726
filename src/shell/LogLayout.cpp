#include "LogLayout.h"

#include <QFontMetrics>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kFontTag = QStringLiteral("<font");
const QString kColour = QStringLiteral("color=");
const QString kFontEnd = QStringLiteral("</font>");
const QString kBreak = QStringLiteral("\r\n");
// What stands between a line's number and its text.
const QString kNumberEnd = QStringLiteral(" · ");

// The widths of characters in the line font, measured once each: the sum
// tells cheaply which lines are too short to wrap.
class CAdvances {
public:
    explicit CAdvances(const QFont& font)
        : m_metrics(font)
    {
    }
    int Of(QStringView text)
    {
        int width = 0;
        for (const QChar c : text) {
            auto found = m_widths.constFind(c.unicode());
            if (found == m_widths.cend())
                found = m_widths.insert(c.unicode(), m_metrics.horizontalAdvance(c));
            width += *found;
        }
        return width;
    }

private:
    QFontMetrics m_metrics;
    QHash<char16_t, int> m_widths;
};

} // namespace

QString CLogLayout::NumberedLine(int number, const QString& text)
{
    return QStringLiteral("             %1 · %2").arg(number).arg(text);
}

int CLogLayout::GbkLength(QStringView text)
{
    int length = 0;
    for (const QChar c : text)
        length += c.unicode() < 0x80 ? 1 : c.isLowSurrogate() ? 0 : 2;
    return length;
}

QColor CLogLayout::Colour(int packed)
{
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

bool CLogLayout::SplitColoured(const QString& text, QColor& colour, QString& piece,
                               QString& rest)
{
    qsizetype restAt = 0;
    if (!SplitColouredAt(text, 0, colour, piece, restAt))
        return false;
    rest = text.mid(restAt);
    return true;
}

bool CLogLayout::SplitColouredAt(QStringView text, qsizetype from, QColor& colour, QString& piece,
                                 qsizetype& restAt)
{
    const qsizetype at = text.indexOf(kColour, from);
    if (at < 0)
        return false;
    const qsizetype close = text.indexOf(QLatin1Char('>'), at);
    if (close < 0)
        return false;
    const QStringView number =
        text.mid(at + kColour.size(), close - at - kColour.size()).trimmed();
    colour = Colour(number.toInt());
    const qsizetype end = text.indexOf(kFontEnd, close);
    if (end < 0) {
        // An unfinished line: its text runs to the line break.
        const qsizetype lineEnd = text.indexOf(kBreak, close);
        piece = text.mid(close + 1, lineEnd < 0 ? -1 : lineEnd - close - 1).toString();
        restAt = lineEnd < 0 ? text.size() : lineEnd;
        return true;
    }
    piece = text.mid(close + 1, end - close - 1).toString();
    restAt = end + kFontEnd.size();
    return true;
}

void CLogLayout::Lay(const QString& log, int clientHeight)
{
    Lay(log, clientHeight, SWrap());
}

void CLogLayout::Lay(const QString& log, int clientHeight, const SWrap& wrap)
{
    m_Wrap = wrap;
    m_Pieces.clear();
    m_Turns.clear();
    const int L = kLineHeight;
    const int P = clientHeight / L - 1;
    int x = 0;
    int y = kFirstLineY;
    int linesOnScreen = 0;
    int n = 1;
    // The lines the wrapped pieces of the current line add below it.
    int extra = 0;
    std::optional<CAdvances> advances;
    if (wrap.width > 0)
        advances.emplace(wrap.font);
    auto write = [&](QStringView text, bool coloured, const QColor& colour) {
        m_Pieces.push_back({x, y, coloured, colour, text.toString(), {}, 0});
        SPiece& piece = m_Pieces.back();
        // Only a line that may be too wide is laid out in full.
        if (advances && advances->Of(piece.text) + 2 > wrap.width - piece.x) {
            Break(piece);
            extra = std::max(extra, piece.Lines() - 1);
        }
    };

    // One walk over the log: `at` is where the rest of it begins.
    const QStringView T(log);
    qsizetype at = 0;
    while (at <= T.size()) {
        const qsizetype f = T.indexOf(kFontTag, at);
        const qsizetype h = T.indexOf(kBreak, at);
        if (f < 0 && h < 0) {
            if (at < T.size())
                write(T.mid(at), false, {});
            break;
        }
        if (h >= 0 && (f < 0 || h < f)) {
            if (h > at)
                write(T.mid(at, h - at), false, {});
            at = h + kBreak.size();
            x = 0;
            y += L * (1 + extra);
            linesOnScreen += 1 + extra;
            extra = 0;
            ++n;
            if (P > 0 && linesOnScreen >= P) {
                linesOnScreen %= P;
                m_Turns.push_back(y);
            }
            continue;
        }
        const QStringView before = T.mid(at, f - at);
        if (!before.isEmpty())
            write(before, false, {});
        x += GbkLength(before) * L / 2;
        QColor colour;
        QString piece;
        qsizetype restAt = 0;
        if (!SplitColouredAt(T, f, colour, piece, restAt)) {
            // A tag without a colour is written as it stands, up to the
            // line break, so that the walk goes on.
            const QStringView plain = h < 0 ? T.mid(f) : T.mid(f, h - f);
            write(plain, false, {});
            x += GbkLength(plain) * L / 2;
            at = h < 0 ? T.size() + 1 : h;
            continue;
        }
        const QString shown = h < 0 ? piece : NumberedLine(n, piece);
        write(shown, true, colour);
        x += GbkLength(shown) * L / 2;
        at = restAt;
    }
    m_nBottom = y + L * (1 + extra);
}

void CLogLayout::Start(const SWrap& wrap)
{
    m_Wrap = wrap;
    m_Pieces.clear();
    m_Turns.clear();
    m_nBottom = 0;
}

const CLogLayout::SPiece& CLogLayout::Append(SPiece piece)
{
    piece.breaks.clear();
    piece.indent = 0;
    m_Pieces.push_back(std::move(piece));
    SPiece& added = m_Pieces.back();
    if (m_Wrap.width > 0
        && QFontMetrics(m_Wrap.font).horizontalAdvance(added.text) + 2 > m_Wrap.width - added.x)
        Break(added);
    m_nBottom = std::max(m_nBottom, added.Bottom());
    return added;
}

void CLogLayout::Break(SPiece& piece) const
{
    // The lines after the first stand under the text after the number.
    const qsizetype numberEnd = piece.text.indexOf(kNumberEnd);
    piece.indent = numberEnd < 0
        ? 0
        : std::min(QFontMetrics(m_Wrap.font).horizontalAdvance(piece.text.left(numberEnd + kNumberEnd.size())),
                   (m_Wrap.width - piece.x) / 2);
    QTextLayout layout;
    LayOut(piece, layout);
    piece.breaks.clear();
    for (int k = 1; k < layout.lineCount(); ++k)
        piece.breaks.push_back(layout.lineAt(k).textStart());
}

void CLogLayout::LayOut(const SPiece& piece, QTextLayout& layout) const
{
    // Control characters (the line feed of the optimisation's heading) are
    // not drawn; blanks keep the offsets of the piece's text.
    QString text = piece.text;
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    layout.setText(text);
    layout.setFont(m_Wrap.font);
    QTextOption option;
    option.setWrapMode(m_Wrap.width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                        : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int k = 0;; ++k) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const int indent = k == 0 ? 0 : piece.indent;
        line.setLineWidth(m_Wrap.width > 0 ? std::max(1, m_Wrap.width - piece.x - indent) : 1 << 24);
        line.setPosition(QPointF(indent, k * kLineHeight));
    }
    layout.endLayout();
}

CLogLayout::SPlace CLogLayout::PlaceAt(int x, int y) const
{
    if (m_Pieces.empty())
        return {};
    const auto after = std::upper_bound(m_Pieces.begin(), m_Pieces.end(), y,
                                        [](int at, const SPiece& piece) { return at < piece.y; });
    if (after == m_Pieces.begin())
        return {};
    int index = static_cast<int>(after - m_Pieces.begin()) - 1;
    // Of the pieces of one line, the one the point is right of.
    while (index > 0 && m_Pieces[index - 1].y == m_Pieces[index].y && m_Pieces[index].x > x)
        --index;
    const SPiece& piece = m_Pieces[index];
    if (y >= piece.Bottom())
        return {index, static_cast<int>(piece.text.size())};
    QTextLayout layout;
    LayOut(piece, layout);
    if (layout.lineCount() == 0)
        return {index, 0};
    const int k = std::clamp((y - piece.y) / kLineHeight, 0, layout.lineCount() - 1);
    return {index, layout.lineAt(k).xToCursor(x - piece.x)};
}

QString CLogLayout::TextBetween(SPlace from, SPlace to) const
{
    if (to < from)
        std::swap(from, to);
    QString text;
    const int last = std::min(to.piece, static_cast<int>(m_Pieces.size()) - 1);
    for (int i = std::max(0, from.piece); i <= last; ++i) {
        const QString& piece = m_Pieces[i].text;
        if (i > from.piece && m_Pieces[i].y != m_Pieces[i - 1].y)
            text += QLatin1Char('\n');
        const qsizetype start = i == from.piece ? std::clamp<qsizetype>(from.offset, 0, piece.size()) : 0;
        const qsizetype end = i == to.piece ? std::clamp<qsizetype>(to.offset, 0, piece.size()) : piece.size();
        if (end > start)
            text += piece.mid(start, end - start);
    }
    return text;
}

CLogLayout::SPlace CLogLayout::End() const
{
    if (m_Pieces.empty())
        return {};
    return {static_cast<int>(m_Pieces.size()) - 1, static_cast<int>(m_Pieces.back().text.size())};
}
