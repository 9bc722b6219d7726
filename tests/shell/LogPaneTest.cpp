// The progress log in the window: long lines wrap to the view, on the live
// screen of a run, on the whole log after it and on the printed pages, and
// what is selected is copied.
#include "ShellTestSupport.h"
#include "support/RecordingSurface.h"

#include "MainFrm.h"
#include "wugView.h"

#include "foundation/LogLine.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextLayout>

using namespace shell_test;

namespace {

QString Line(const QString& text, int colour)
{
    return QString::fromStdString(wug::FormatLogLine(text.toStdString(), colour));
}

// A reason as long as those that end an impossible run.
QString LongReason()
{
    QString reason = QStringLiteral("找不到足够的教初三年级(1)班(英语)的教师:");
    for (int i = 1; i <= 12; ++i)
        reason += QStringLiteral(" 星期%1第%2节只有这些教师能上这一节能上这些班").arg(i % 5 + 1).arg(i % 7 + 1);
    return reason + QStringLiteral("。完");
}

// The texts of the printed log's lines, top to bottom.
QStringList PrintedTexts(const CRecordingSurface& surface)
{
    QStringList texts;
    for (const auto& text : surface.texts)
        texts.push_back(QString::fromStdString(text.text));
    return texts;
}

} // namespace

class CLogPaneTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longLineWrapsWithinTheView();
    void printedLongLineWrapsOnThePage();
    void ctrlCCopiesTheSelectedText();
    void liveLongLineWrapsAndCopies();
    void liveWrappedLineNearTheBottomStartsTheNextScreen();

private:
    // The window showing the log of three lines, the second one long.
    CWugView& ShowLog();

    std::unique_ptr<CShellFolder> m_folder;
    CScriptedDialog m_dialog;
    std::unique_ptr<CMainFrame> m_frame;
};

void CLogPaneTest::init()
{
    m_folder = std::make_unique<CShellFolder>();
    m_frame = std::make_unique<CMainFrame>(Services(m_dialog));
    m_frame->resize(900, 600);
    ShowAndWait(*m_frame);
}

void CLogPaneTest::cleanup()
{
    m_frame.reset();
    m_folder.reset();
}

CWugView& CLogPaneTest::ShowLog()
{
    CWugView& view = *m_frame->View();
    view.AddLogLine(Line(QStringLiteral("成功 —— 一"), wug::colour::kPlaced));
    view.AddLogLine(Line(LongReason(), wug::colour::kError));
    view.AddLogLine(Line(QStringLiteral("排课结束"), wug::colour::kRunEnd));
    view.SetMode(1);
    return view;
}

void CLogPaneTest::longLineWrapsWithinTheView()
{
    CWugView& view = ShowLog();
    const auto& pieces = view.LogLayout().Pieces();
    QCOMPARE(pieces.size(), std::size_t(3));
    const int width = view.viewport()->width();
    QVERIFY(width < 1000);
    QCOMPARE(pieces[0].Lines(), 1);
    QVERIFY2(pieces[1].Lines() > 1, qPrintable(QString::number(pieces[1].Lines())));
    // Every line of its layout within the view, and the whole text there.
    QTextLayout layout;
    view.LogLayout().LayOut(pieces[1], layout);
    QCOMPARE(layout.lineCount(), pieces[1].Lines());
    QString shown;
    for (int k = 0; k < layout.lineCount(); ++k) {
        const QTextLine line = layout.lineAt(k);
        QVERIFY2(pieces[1].x + line.x() + line.naturalTextWidth() <= width,
                 qPrintable(QStringLiteral("line %1 ends at %2 of %3")
                                .arg(k)
                                .arg(pieces[1].x + line.x() + line.naturalTextWidth())
                                .arg(width)));
        shown += pieces[1].text.mid(line.textStart(), line.textLength());
    }
    QCOMPARE(shown, QStringLiteral("             2 · ") + LongReason());
    // The next line stands below all of them.
    QCOMPARE(pieces[2].y, pieces[1].y + 21 * pieces[1].Lines());

    // A wider window takes fewer lines.
    const int narrow = pieces[1].Lines();
    m_frame->resize(1800, 600);
    QTRY_VERIFY(view.viewport()->width() > 1500);
    QVERIFY(view.LogLayout().Pieces()[1].Lines() < narrow);
}

void CLogPaneTest::printedLongLineWrapsOnThePage()
{
    CWugView& view = ShowLog();
    CRecordingSurface surface;
    view.Log().DrawPrinted(surface);
    const QStringList texts = PrintedTexts(surface);
    // The heading, the short lines and the long one in several lines, each
    // within the page.
    QVERIFY2(texts.size() > 4, qPrintable(texts.join(QLatin1Char('\n'))));
    QCOMPARE(texts.front(), QStringLiteral("排课祥情如下:"));
    QCOMPARE(texts.back(), QStringLiteral("             3 · 排课结束"));
    QCOMPARE(texts.mid(2, texts.size() - 3).join(QString()),
             QStringLiteral("             2 · ") + LongReason());
    int lastY = -1;
    for (const auto& text : surface.texts) {
        QVERIFY(text.y > lastY);
        lastY = text.y;
        QVERIFY(text.x >= 150 && text.x < 2970 / 2);
    }
    QCOMPARE(view.Log().PrintedPageCount(), 1);
}

void CLogPaneTest::ctrlCCopiesTheSelectedText()
{
    CWugView& view = ShowLog();
    QApplication::clipboard()->clear();
    const auto& pieces = view.LogLayout().Pieces();
    QWidget* viewport = view.viewport();
    view.setFocus();

    // A double click takes the whole long line, all of its wrapped lines.
    const QPoint onLong(200, pieces[1].y + 21 + 10);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onLong);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("             2 · ") + LongReason());

    // A drag from the first line's number into the last line's text takes
    // every line between, each on a line of its own.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(pieces[0].x + 2, pieces[0].y + 10));
    QTest::mouseMove(viewport, QPoint(viewport->width() - 20, pieces[2].y + 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 20, pieces[2].y + 10));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("             1 · 成功 —— 一\n             2 · ") + LongReason()
                 + QStringLiteral("\n             3 · 排课结束"));

    // A click selects nothing, and Ctrl+C leaves the clipboard; Ctrl+A
    // selects the whole log.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::clipboard()->setText(QStringLiteral("不变"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("不变"));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("3 · 排课结束")));
}

void CLogPaneTest::liveLongLineWrapsAndCopies()
{
    // The view as a run drives it: the live screen, then a line at a time.
    CWugView& view = *m_frame->View();
    view.SetMode(100);
    view.ShowProgress(0);
    const QString lines[] = {Line(QStringLiteral("成功 —— 一"), wug::colour::kPlaced),
                             Line(LongReason(), wug::colour::kError),
                             Line(QStringLiteral("回滚 —— 二"), wug::colour::kRollback)};
    for (const QString& line : lines) {
        view.AddLogLine(line);
        view.ShowProgress(1);
    }
    QCOMPARE(view.DisplayMode(), EViewMode::LiveLog);
    const auto& pieces = view.LiveLines();
    QCOMPARE(pieces.size(), std::size_t(3));
    const int width = view.viewport()->width();
    QVERIFY(width < 1000);
    QCOMPARE(pieces[0].Lines(), 1);
    QVERIFY2(pieces[1].Lines() > 1, qPrintable(QString::number(pieces[1].Lines())));
    QTextLayout layout;
    view.Log().LiveLayout().LayOut(pieces[1], layout);
    QCOMPARE(layout.lineCount(), pieces[1].Lines());
    QString shown;
    for (int k = 0; k < layout.lineCount(); ++k) {
        const QTextLine line = layout.lineAt(k);
        QVERIFY2(pieces[1].x + line.x() + line.naturalTextWidth() <= width,
                 qPrintable(QStringLiteral("line %1 ends at %2 of %3")
                                .arg(k)
                                .arg(pieces[1].x + line.x() + line.naturalTextWidth())
                                .arg(width)));
        shown += pieces[1].text.mid(line.textStart(), line.textLength());
    }
    QCOMPARE(shown, QStringLiteral("             2 · ") + LongReason());
    // The next line stands below all of them, within the screen.
    QCOMPARE(pieces[2].y, pieces[1].y + 21 * pieces[1].Lines());
    QVERIFY(pieces[2].Bottom() <= view.viewport()->height());

    // While the run goes on, a double click on a wrapped line's second row
    // takes the whole line and Ctrl+C copies it; a drag takes the lines
    // between.
    QApplication::clipboard()->clear();
    view.setFocus();
    QWidget* viewport = view.viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(200, pieces[1].y + 21 + 10));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("             2 · ") + LongReason());
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(pieces[0].x + 2, pieces[0].y + 10));
    QTest::mouseMove(viewport, QPoint(width - 20, pieces[2].y + 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(width - 20, pieces[2].y + 10));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("             1 · 成功 —— 一\n             2 · ") + LongReason()
                 + QStringLiteral("\n             3 · 回滚 —— 二"));
}

void CLogPaneTest::liveWrappedLineNearTheBottomStartsTheNextScreen()
{
    CWugView& view = *m_frame->View();
    view.SetMode(100);
    view.ShowProgress(0);
    const int perScreen = view.LinesPerScreen();
    QVERIFY(perScreen > 5);
    // Short lines up to the last two rows of the first screen, then the
    // long one, which does not fit there.
    for (int i = 1; i < perScreen - 3; ++i) {
        view.AddLogLine(Line(QStringLiteral("成功 %1").arg(i), wug::colour::kPlaced));
        view.ShowProgress(1);
    }
    QCOMPARE(view.LogPageCount(), 0);
    view.AddLogLine(Line(LongReason(), wug::colour::kError));
    view.ShowProgress(1);
    QCOMPARE(view.LogPageCount(), 1);
    QCOMPARE(view.LiveLines().size(), std::size_t(1));
    QCOMPARE(view.LiveLines().front().y, 0);
    QVERIFY(view.LiveLines().front().Lines() > 1);
    QVERIFY(view.LiveLines().front().Bottom() <= view.viewport()->height());
    // Numbering goes on.
    QVERIFY(view.LiveLines().front().text.startsWith(
        QStringLiteral("             %1 · ").arg(perScreen - 3)));
}

QTEST_MAIN(CLogPaneTest)
#include "LogPaneTest.moc"
