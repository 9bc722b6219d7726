// Where the whole progress log goes on the screen.
#include "LogLayout.h"

#include "foundation/LogLine.h"

#include <QTest>

namespace {

// The lines come from the formatter itself, so a change of its markup reaches the layout tests
// too.
QString Line(const char* text, int colour)
{
    return QString::fromStdString(wug::FormatLogLine(text, colour));
}

} // namespace

// Each layout test hands Lay a whole log and a client height, then reads the result back: Pieces()
// for the text, place and colour of what is written, Turns() for the heights at which a new screen
// begins. GbkLength, which gives text widths in bytes, is tested by itself.
class CLogLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void everyLineIsNumberedInItsColour();
    void optimisationHeadingStandsBeforeFirstLine();
    void screensTurnEveryClientHeightLessOneLine_data();
    void screensTurnEveryClientHeightLessOneLine();
    void lastLineWithoutBreakIsWrittenAsItStands();
    void tagWithoutColourDoesNotStopTheWalk();
    void gbkLengthCountsChineseTwice_data();
    void gbkLengthCountsChineseTwice();
};

void CLogLayoutTest::everyLineIsNumberedInItsColour()
{
    CLogLayout layout;
    layout.Lay(Line("成功 —— 一", wug::colour::kPlaced) + Line("回滚 —— 二", wug::colour::kRollback)
                   + Line("排课结束", wug::colour::kRunEnd),
               441);
    const auto& pieces = layout.Pieces();
    QCOMPARE(pieces.size(), std::size_t(3));
    const QColor expected[] = {QColor(0, 0, 255), QColor(0, 255, 0), QColor(128, 64, 64)};
    const char* texts[] = {"成功 —— 一", "回滚 —— 二", "排课结束"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pieces[i].x, 0);
        // The first line stands at 44 and each further one 21 lower: 44, 65, 86.
        QCOMPARE(pieces[i].y, 44 + 21 * i);
        QVERIFY(pieces[i].coloured);
        QCOMPARE(pieces[i].colour, expected[i]);
        QCOMPARE(pieces[i].text, QStringLiteral("             %1 · %2").arg(i + 1).arg(texts[i]));
    }
}

void CLogLayoutTest::optimisationHeadingStandsBeforeFirstLine()
{
    CLogLayout layout;
    layout.Lay(QStringLiteral("优化情况如下:\n") + Line("交换", wug::colour::kPlaced), 441);
    const auto& pieces = layout.Pieces();
    QCOMPARE(pieces.size(), std::size_t(2));
    QCOMPARE(pieces[0].text, QStringLiteral("优化情况如下:\n"));
    QVERIFY(!pieces[0].coloured);
    QCOMPARE(pieces[0].y, 44);
    // 14 bytes of heading at 21 / 2 pixels a byte.
    QCOMPARE(pieces[1].x, 147);
    // The heading's own line break does not move down, so the first numbered line stands to the
    // right of it at the same height.
    QCOMPARE(pieces[1].y, 44);
    // The heading takes no number; counting starts with the first formatted line.
    QCOMPARE(pieces[1].text, QStringLiteral("             1 · 交换"));
}

void CLogLayoutTest::screensTurnEveryClientHeightLessOneLine_data()
{
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("turns");
    // 441 / 21 - 1 gives 20 lines a screen, 210 / 21 - 1 gives 9. A turn is noted as soon as a
    // screen is full, even when nothing follows: 20 lines give one, 19 none, and 27 lines at 9 a
    // screen give three.
    QTest::newRow("441 px, 20 lines") << 441 << 20 << 1;
    QTest::newRow("441 px, 19 lines") << 441 << 19 << 0;
    QTest::newRow("441 px, 60 lines") << 441 << 60 << 3;
    QTest::newRow("210 px, 27 lines") << 210 << 27 << 3;
}

void CLogLayoutTest::screensTurnEveryClientHeightLessOneLine()
{
    QFETCH(int, clientHeight);
    QFETCH(int, lines);
    QFETCH(int, turns);
    QString log;
    for (int i = 0; i < lines; ++i)
        log += Line("成功", wug::colour::kPlaced);
    CLogLayout layout;
    layout.Lay(log, clientHeight);
    QCOMPARE(int(layout.Turns().size()), turns);
    const int perScreen = clientHeight / 21 - 1;
    // For 441 pixels the turns are at 464, 884 and 1304.
    for (int k = 0; k < turns; ++k)
        QCOMPARE(layout.Turns()[k], 44 + 21 * perScreen * (k + 1));
    // A turn neither drops a line nor adds a piece.
    QCOMPARE(int(layout.Pieces().size()), lines);
}

void CLogLayoutTest::lastLineWithoutBreakIsWrittenAsItStands()
{
    CLogLayout layout;
    layout.Lay(Line("一", 255) + QStringLiteral("<font color=255>末行</font>"), 441);
    QCOMPARE(layout.Pieces().size(), std::size_t(2));
    QCOMPARE(layout.Pieces()[1].text, QStringLiteral("末行"));
    // The number in the tag holds red in its lowest byte, so 255 is pure red.
    QCOMPARE(layout.Pieces()[1].colour, QColor(255, 0, 0));
}

void CLogLayoutTest::tagWithoutColourDoesNotStopTheWalk()
{
    CLogLayout layout;
    // The second line has a font tag with a size but no colour. It becomes an uncoloured piece,
    // and the plain line after it is still reached and gets no number.
    layout.Lay(Line("乙", 255) + QStringLiteral("<font size=3>甲</font>\r\n丙\r\n"), 441);
    const auto& pieces = layout.Pieces();
    QCOMPARE(pieces.size(), std::size_t(3));
    QCOMPARE(pieces[0].text, QStringLiteral("             1 · 乙"));
    QVERIFY(!pieces[1].coloured);
    QCOMPARE(pieces[1].y, 44 + 21);
    QCOMPARE(pieces[2].text, QStringLiteral("丙"));
    QCOMPARE(pieces[2].y, 44 + 42);
}

void CLogLayoutTest::gbkLengthCountsChineseTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("ascii") << QStringLiteral("abc 12") << 6;
    // Six Chinese characters at two bytes, an ASCII colon and the line break make 14. The
    // full-width colon in the next row counts two: 4 + 2 + 1 = 7.
    QTest::newRow("chinese") << QStringLiteral("优化情况如下:\n") << 14;
    QTest::newRow("mixed") << QStringLiteral("年级：1") << 7;
    QTest::newRow("empty") << QString() << 0;
}

void CLogLayoutTest::gbkLengthCountsChineseTwice()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(CLogLayout::GbkLength(text), length);
}

QTEST_MAIN(CLogLayoutTest)
#include "LogLayoutTest.moc"
