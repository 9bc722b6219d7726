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

int CLogLayout::GbkLength(const QString& text)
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
    const qsizetype at = text.indexOf(kColour);
    if (at < 0)
        return false;
    const qsizetype close = text.indexOf(QLatin1Char('>'), at);
    if (close < 0)
        return false;
    const QString number = text.mid(at + kColour.size(), close - at - kColour.size()).trimmed();
    colour = Colour(number.toInt());
    const qsizetype end = text.indexOf(kFontEnd, close);
    if (end < 0) {
        // An unfinished line: its text runs to the line break.
        const qsizetype lineEnd = text.indexOf(kBreak, close);
        piece = text.mid(close + 1, lineEnd < 0 ? -1 : lineEnd - close - 1);
        rest = lineEnd < 0 ? QString() : text.mid(lineEnd);
        return true;
    }
    piece = text.mid(close + 1, end - close - 1);
    rest = text.mid(end + kFontEnd.size());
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
    auto write = [&](const QString& text, bool coloured, const QColor& colour) {
        m_Pieces.push_back({x, y, coloured, colour, text});
    };

    QString T = log;
    for (;;) {
        const qsizetype f = T.indexOf(kFontTag);
        const qsizetype h = T.indexOf(kBreak);
        if (f < 0 && h < 0) {
            if (!T.isEmpty())
                write(T, false, {});
            break;
        }
        if (h >= 0 && (f < 0 || h < f)) {
            const QString before = T.left(h);
            if (!before.isEmpty())
                write(before, false, {});
            T = T.mid(h + kBreak.size());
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
        const QString before = T.left(f);
        if (!before.isEmpty())
            write(before, false, {});
        x += GbkLength(before) * L / 2;
        QColor colour;
        QString piece;
        QString rest;
        if (!SplitColoured(T.mid(f), colour, piece, rest)) {
            // A tag without a colour is written as it stands, up to the
            // line break, so that the walk goes on.
            const QString plain = h < 0 ? T.mid(f) : T.mid(f, h - f);
            write(plain, false, {});
            x += GbkLength(plain) * L / 2;
            T = h < 0 ? QString() : T.mid(h);
            continue;
        }
        const QString shown = h < 0 ? piece : NumberedLine(n, piece);
        write(shown, true, colour);
        x += GbkLength(shown) * L / 2;
        T = rest;
    }
    m_nBottom = y + L;
}
