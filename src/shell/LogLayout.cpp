#include "LogLayout.h"

namespace {

const QString kFontTag = QStringLiteral("<font");
const QString kColour = QStringLiteral("color=");
const QString kFontEnd = QStringLiteral("</font>");
const QString kBreak = QStringLiteral("\r\n");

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
    m_Pieces.clear();
    m_Turns.clear();
    const int L = kLineHeight;
    const int P = clientHeight / L - 1;
    int x = 0;
    int y = kFirstLineY;
    int linesOnScreen = 0;
    int n = 1;
    auto write = [&](QStringView text, bool coloured, const QColor& colour) {
        m_Pieces.push_back({x, y, coloured, colour, text.toString()});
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
            y += L;
            ++linesOnScreen;
            ++n;
            if (linesOnScreen == P) {
                linesOnScreen = 0;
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
    m_nBottom = y + L;
}
