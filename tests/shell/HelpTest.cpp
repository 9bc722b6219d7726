// Help: 帮助 → 使用说明 (F1) opens the manual's first page, from the main
// window and from the start page; a manual that is missing or a browser
// that does not start is said; the about box names the version and the
// licence.
#include "ShellTestSupport.h"

#include "AboutDlg.h"
#include "CommandIds.h"
#include "HelpManual.h"
#include "HelpWindow.h"
#include "MainFrm.h"
#include "StartPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>
#include <QUrl>

using namespace shell_test;

namespace {

// The manual of the source tree, which a program run from the build opens.
QUrl SourceManual()
{
    return QUrl::fromLocalFile(QDir::cleanPath(QStringLiteral(WUG_MANUAL_DIR "/index.html")));
}

// The texts of every label of a widget, joined.
QString LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace

class CHelpTest : public QObject {
    Q_OBJECT

private slots:
    void f1OpensTheManualsFirstPage();
    void menuEntryOpensTheManual();
    void startPageOffersTheManual();
    void installedManualComesFirst();
    void missingManualIsSaid();
    void browserThatFailsIsSaid();
    void helpWindowShowsThePagesAndPictures();
    void aboutBoxNamesVersionAndLicence();
};

void CHelpTest::f1OpensTheManualsFirstPage()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    QList<QUrl> opened;
    SShellServices services = Services(dialog);
    services.openUrl = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    CMainFrame frame(services);
    ShowAndWait(frame);
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_F1);
    QCOMPARE(opened, QList<QUrl> {SourceManual()});
    QVERIFY(QFile::exists(opened.front().toLocalFile()));
    // Nothing said about the manual (the window may say that the school
    // has no timetable yet).
    for (const std::string& report : dialog.Reports())
        QVERIFY2(report.find("使用说明") == std::string::npos, report.c_str());
}

void CHelpTest::menuEntryOpensTheManual()
{
    CShellFolder folder;
    CScriptedDialog dialog;
    QList<QUrl> opened;
    SShellServices services = Services(dialog);
    services.openUrl = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    CMainFrame frame(services);
    // 帮助 holds 使用说明 first, with F1, then the about box.
    const QList<QAction*> menus = frame.menuBar()->actions();
    QVERIFY(!menus.isEmpty());
    QCOMPARE(menus.back()->text(), QStringLiteral("帮助(&H)"));
    const QList<QAction*> entries = menus.back()->menu()->actions();
    QVERIFY(!entries.isEmpty());
    QAction* manual = entries.front();
    QCOMPARE(manual, frame.Action(wug::cmd::kManual));
    QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(manual->text().startsWith(QStringLiteral("使用说明")));
    manual->trigger();
    QCOMPARE(opened, QList<QUrl> {SourceManual()});
}

void CHelpTest::startPageOffersTheManual()
{
    CStartPage start;
    QSignalSpy asked(&start, &CStartPage::manualRequested);
    ShowAndWait(start);
    start.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&start));
    QTest::keyClick(&start, Qt::Key_F1);
    QCOMPARE(asked.count(), 1);
    QVERIFY(start.ManualButton());
    start.ManualButton()->click();
    QCOMPARE(asked.count(), 2);
}

void CHelpTest::installedManualComesFirst()
{
    // By default the installed manual, beside the program's folder, is
    // looked for before the source tree's.
    const QStringList usual = CHelpManual().Folders();
    QVERIFY(usual.size() >= 2);
    QCOMPARE(QDir::cleanPath(usual.front()),
             QDir::cleanPath(QCoreApplication::applicationDirPath()
                             + QStringLiteral("/../share/wug/manual")));
    QCOMPARE(QDir::cleanPath(usual.back()), QDir::cleanPath(QStringLiteral(WUG_MANUAL_DIR)));

    QTemporaryDir installed;
    QFile index(installed.filePath(QStringLiteral("index.html")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("<html></html>");
    index.close();
    const QTemporaryDir empty;
    const CHelpManual manual({empty.path(), installed.path(), QStringLiteral(WUG_MANUAL_DIR)});
    QCOMPARE(manual.IndexPath(), QDir::cleanPath(index.fileName()));
    CScriptedDialog dialog;
    QUrl opened;
    QVERIFY(manual.Open(dialog, [&opened](const QUrl& url) {
        opened = url;
        return true;
    }));
    QCOMPARE(opened, QUrl::fromLocalFile(QDir::cleanPath(index.fileName())));
    QVERIFY(dialog.Silent());
}

void CHelpTest::missingManualIsSaid()
{
    const QTemporaryDir empty;
    const QString gone = empty.path() + QStringLiteral("/manual");
    const CHelpManual manual({gone});
    QVERIFY(manual.IndexPath().isEmpty());
    CScriptedDialog dialog;
    bool called = false;
    QVERIFY(!manual.Open(dialog, [&called](const QUrl&) { return called = true; }));
    QVERIFY(!called);
    QCOMPARE(dialog.Reports().size(), std::size_t(1));
    const QString said = QString::fromStdString(dialog.Reports().front());
    QVERIFY2(said.startsWith(QStringLiteral("找不到使用说明(index.html)")), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(gone)), qPrintable(said));
}

void CHelpTest::browserThatFailsIsSaid()
{
    const CHelpManual manual({QStringLiteral(WUG_MANUAL_DIR)});
    CScriptedDialog dialog;
    QVERIFY(!manual.Open(dialog, [](const QUrl&) { return false; }));
    QCOMPARE(dialog.Reports().size(), std::size_t(1));
    const QString said = QString::fromStdString(dialog.Reports().front());
    QVERIFY2(said.startsWith(QStringLiteral("不能用浏览器打开使用说明")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("index.html")), qPrintable(said));
}

void CHelpTest::helpWindowShowsThePagesAndPictures()
{
    // Without a browser the manual is shown in the program's own window.
    CHelpWindow window(SourceManual());
    QTextBrowser& browser = *window.Browser();
    QVERIFY2(browser.toPlainText().contains(QStringLiteral("第一个小时")),
             qPrintable(browser.toPlainText().left(200)));
    // Its pictures are found beside the page.
    const QVariant picture = browser.loadResource(QTextDocument::ImageResource,
                                                  QUrl(QStringLiteral("img/start-page.png")));
    QVERIFY(!picture.isNull());
    // A screenshot as wide as a screen is shown no wider than the window.
    const QImage shown = picture.value<QImage>();
    QVERIFY(!shown.isNull());
    QVERIFY2(shown.width() <= window.width(), qPrintable(QString::number(shown.width())));
    // A link to another page opens that page, and 后退 comes back.
    browser.setSource(QUrl(QStringLiteral("forms.html")));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("班数维护")));
    QVERIFY(browser.isBackwardAvailable());
    browser.backward();
    QCOMPARE(browser.source(), SourceManual());
}

void CHelpTest::aboutBoxNamesVersionAndLicence()
{
    CAboutDlg about;
    const QString texts = LabelTexts(about);
    // The version of this build, as CMake's project names it.
    QCOMPARE(CAboutDlg::Version(), QStringLiteral(WUG_PROJECT_VERSION));
    QVERIFY2(texts.contains(QStringLiteral("wug " WUG_PROJECT_VERSION " 版")), qPrintable(texts));
    QVERIFY2(texts.contains(QStringLiteral("GNU通用公共许可证")), qPrintable(texts));
    QVERIFY2(texts.contains(QStringLiteral("第3版")), qPrintable(texts));
    QVERIFY2(texts.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(texts));
}

QTEST_MAIN(CHelpTest)
#include "HelpTest.moc"
