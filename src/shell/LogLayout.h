#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <vector>

// Where the whole progress log of a run goes on the screen, in pixels: the
// heading "排课祥情如下:", then every log line "<font color=%d>%s</font>\r\n"
// as one line "             %d · %s" in its colour, 21 pixels apart, and any
// text outside the colour tags written plainly in front of the next line.
class CLogLayout {
public:
    static constexpr int kLineHeight = 21;  // the line font's height 18 x 1.2
    static constexpr int kHeadingX = 150;
    static constexpr int kHeadingY = 14;
    static constexpr int kFirstLineY = 44;

    struct SPiece {
        int x = 0;
        int y = 0;
        bool coloured = false;
        QColor colour;
        QString text;
    };

    // Lays the log out for a client area `clientHeight` pixels high.
    void Lay(const QString& log, int clientHeight);

    const std::vector<SPiece>& Pieces() const { return m_Pieces; }
    // The y reached at each turn of a screen (every P = client height / 21 - 1
    // lines), in order.
    const std::vector<int>& Turns() const { return m_Turns; }
    // The y below the last line.
    int Bottom() const { return m_nBottom; }

    // The live line "             %d · %s".
    static QString NumberedLine(int number, const QString& text);
    // The length of a text in GBK bytes: a Chinese character counts two.
    static int GbkLength(QStringView text);
    // The colour of a packed value red + 256 * green + 65536 * blue.
    static QColor Colour(int packed);
    // Takes the colour and the text out of a line that holds "color=": the
    // number between "color=" and the next ">", and the text between that
    // ">" and the next "</font>". `rest` is what follows "</font>".
    static bool SplitColoured(const QString& text, QColor& colour, QString& piece, QString& rest);
    // The same on `text` from position `from`, without copying the rest:
    // `restAt` is where it begins.
    static bool SplitColouredAt(QStringView text, qsizetype from, QColor& colour, QString& piece,
                                qsizetype& restAt);

private:
    std::vector<SPiece> m_Pieces;
    std::vector<int> m_Turns;
    int m_nBottom = 0;
};
