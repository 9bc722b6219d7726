#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

#include <vector>

class QTextLayout;

// Where the whole progress log of a run goes on the screen, in pixels: the
// heading "排课祥情如下:", then every log line "<font color=%d>%s</font>\r\n"
// as one line "             %d · %s" in its colour, 21 pixels apart, and any
// text outside the colour tags written plainly in front of the next line.
// Given a width, a line wider than it wraps onto further lines of 21
// pixels, indented under the text after its number, and the lines below
// move down; the text of a wrapped line stays one piece.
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
        // Where the text wraps: the start of every line after the first,
        // and how far those lines stand right of x.
        std::vector<qsizetype> breaks;
        int indent = 0;
        int Lines() const { return 1 + static_cast<int>(breaks.size()); }
        int Bottom() const { return y + Lines() * kLineHeight; }
    };

    // The width the lines wrap at (0: none) and the font they are written in.
    struct SWrap {
        int width = 0;
        QFont font;
    };

    // A place in the log's text: a piece and a character in it.
    struct SPlace {
        int piece = 0;
        int offset = 0;
        friend bool operator==(const SPlace&, const SPlace&) = default;
        friend auto operator<=>(const SPlace&, const SPlace&) = default;
    };

    // Lays the log out for a client area `clientHeight` pixels high, the
    // lines not wrapped or wrapped as `wrap` says.
    void Lay(const QString& log, int clientHeight);
    void Lay(const QString& log, int clientHeight, const SWrap& wrap);
    const SWrap& Wrap() const { return m_Wrap; }

    // A layout built line by line (the live log of a run): Start empties it
    // and sets the wrap; Append adds a piece where it says, broken into
    // lines when it is wider than the wrap allows.
    void Start(const SWrap& wrap);
    const SPiece& Append(SPiece piece);

    // A piece's lines as they are drawn, from (0, 0) at the piece's x and y.
    void LayOut(const SPiece& piece, QTextLayout& layout) const;
    // The place nearest a point of the laid-out log (pixels, y from the
    // top of the log); the start of the log when it has no pieces.
    SPlace PlaceAt(int x, int y) const;
    // The text from one place to another; pieces on different lines are
    // separated by a line break, the lines of a wrapped piece are not.
    QString TextBetween(SPlace from, SPlace to) const;
    // The place after the last character.
    SPlace End() const;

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
    void Break(SPiece& piece) const;

    SWrap m_Wrap;
    std::vector<SPiece> m_Pieces;
    std::vector<int> m_Turns;
    int m_nBottom = 0;
};
