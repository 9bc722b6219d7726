// Printing and PDF export from the view: nothing to print is reported, and
// every page of the drawing becomes one A4 landscape sheet.
#include "ShellTestSupport.h"
#include "support/RecordingSurface.h"
#include "support/FileSizeLimit.h"

#include "CommandIds.h"
#include "MainFrm.h"
#include "PageFoot.h"
#include "PrintHelper.h"
#include "SheetPainter.h"
#include "wugView.h"

#include "foundation/LogLine.h"
#include "timetable/DrawSurface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace shell_test;

class CPrintTest : public QObject {
    Q_OBJECT

private slots:
    void nothingToPrintIsReported_data();
    void nothingToPrintIsReported();
    void everyPageOnItsOwnSheet_data();
    void everyPageOnItsOwnSheet();
    void pageRangeOfThePrinterIsKept();
    void blankQueryKeepsPreviousPageCount();
    void failedPdfExportKeepsOldFile();
    void logShownPrintsTheLog();
    void everyPrintedPageCarriesTheSchoolAndTheDate();
    void printDialogOffersByNumberForTeacherLists_data();
    void printDialogOffersByNumberForTeacherLists();
};

void CPrintTest::nothingToPrintIsReported_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("print") << wug::cmd::kPrint;
    QTest::newRow("print preview") << wug::cmd::kPrintPreview;
    QTest::newRow("PDF") << wug::cmd::kExportPdf;
}

void CPrintTest::nothingToPrintIsReported()
{
    QFETCH(int, command);
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    ShowAndWait(frame);
    // Right after start-up nothing has been drawn.
    frame.Action(command)->trigger();
    QCOMPARE(dialog.Reports(), std::vector<std::string> {"没有信息可以打印"});
    QCOMPARE(frame.View()->PageCount(), 0);
    QVERIFY(!frame.View()->MakePrintPreview());
    QTemporaryDir dir;
    QVERIFY(!frame.View()->ExportPdf(dir.filePath(QStringLiteral("x.pdf"))));
}

void CPrintTest::everyPageOnItsOwnSheet_data()
{
    QTest::addColumn<int>("queryCommand");
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("pdfExport");
    QTest::newRow("every class, printer") << wug::cmd::kQueryClass << 0 << false;
    QTest::newRow("高三, printer") << wug::cmd::kQueryClass << 6 << false;
    QTest::newRow("every teacher, PDF") << wug::cmd::kQueryTeacher << 0 << true;
    QTest::newRow("teachers of 初一, PDF") << wug::cmd::kQueryTeacher << 1 << true;
}

void CPrintTest::everyPageOnItsOwnSheet()
{
    QFETCH(int, queryCommand);
    QFETCH(int, grade);
    QFETCH(bool, pdfExport);
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    ShowAndWait(frame);
    frame.Action(queryCommand)->trigger();
    frame.GradeList()->setCurrentIndex(grade);
    frame.OnGradeChosen(grade);
    CWugView& view = *frame.View();
    const int pages = view.PageCount();
    QVERIFY(pages > 0);
    QCOMPARE(pages, view.CurrentDrawing().CountPages(view.Course()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    if (pdfExport) {
        QVERIFY(view.ExportPdf(path));
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        QVERIFY(view.PrintPages(printer));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QCOMPARE(PdfPageCount(pdf), pages);
    QVERIFY(pdf.contains("/MediaBox [0 0 842"));
    QVERIFY(dialog.Reports().empty());
}

void CPrintTest::pageRangeOfThePrinterIsKept()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    frame.Action(wug::cmd::kQueryClass)->trigger();
    frame.OnGradeChosen(0);
    QVERIFY(frame.View()->PageCount() >= 3);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    QVERIFY(frame.View()->PrintPages(printer));
    QFile file(printer.outputFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(PdfPageCount(file.readAll()), 2);
}

void CPrintTest::blankQueryKeepsPreviousPageCount()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    frame.Action(wug::cmd::kQueryClass)->trigger();
    frame.OnGradeChosen(0);
    const int pages = frame.View()->PageCount();
    QVERIFY(pages > 1);
    // A new query before a choice shows nothing but keeps the count.
    frame.Action(wug::cmd::kQueryTeacher)->trigger();
    QCOMPARE(frame.View()->DisplayMode(), EViewMode::TeacherQuery);
    QCOMPARE(frame.View()->PageCount(), pages);
    // A class that cannot be found draws nothing and keeps it too.
    frame.View()->OnViewMode(EViewMode::Class, QStringLiteral("1,9"));
    QCOMPARE(frame.View()->PageCount(), pages);
    frame.View()->OnViewMode(EViewMode::Class, QStringLiteral("1,1"));
    QCOMPARE(frame.View()->PageCount(), 1);
    // An argument without a comma after its first character changes the
    // mode only.
    frame.View()->OnViewMode(EViewMode::Adjust, QStringLiteral(",3"));
    QCOMPARE(frame.View()->DisplayMode(), EViewMode::Adjust);
    QCOMPARE(frame.View()->ClassNo(), 1);
}

void CPrintTest::failedPdfExportKeepsOldFile()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    frame.Action(wug::cmd::kQueryClass)->trigger();
    frame.OnGradeChosen(0);
    QVERIFY(frame.View()->PageCount() > 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    const QByteArray old("an older export");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    {
        // The disk fills up half-way through the pages.
        const CFileSizeLimit limit(4096);
        QVERIFY(!frame.View()->ExportPdf(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("pages.pdf")});
    // Once there is room the same export goes through.
    QVERIFY(frame.View()->ExportPdf(path));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(PdfPageCount(file.readAll()), frame.View()->PageCount());
}

void CPrintTest::logShownPrintsTheLog()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    ShowAndWait(frame);
    CWugView& view = *frame.View();
    // Timetable pages drawn before do not print while the (empty) log shows.
    frame.Action(wug::cmd::kQueryClass)->trigger();
    frame.OnGradeChosen(0);
    QVERIFY(view.PageCount() > 1);
    view.OnViewMode(EViewMode::Log, {});
    dialog.Clear();
    frame.Action(wug::cmd::kPrintPreview)->trigger();
    QCOMPARE(dialog.Reports(), std::vector<std::string> {"没有信息可以打印"});
    QVERIFY(!view.MakePrintPreview());

    // A log of 100 lines: the heading and 29 lines on the first sheet, 30
    // on each further one.
    for (int i = 1; i <= 100; ++i)
        view.AddLogLine(QString::fromStdString(
            wug::FormatLogLine("成功 " + std::to_string(i), wug::colour::kPlaced)));
    view.SetMode(1);
    QCOMPARE(view.PrintablePageCount(), 4);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.pdf"));
    QVERIFY(view.ExportPdf(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(PdfPageCount(file.readAll()), 4);
    // Every sheet carries text.
    for (int page = 1; page <= 4; ++page) {
        QImage sheet(1485, 1050, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        CSheetPainter::PaintPage(painter, QRectF(sheet.rect()), page,
                                 [&](IDrawSurface& surface) { view.Log().DrawPrinted(surface); });
        painter.end();
        QVERIFY2(InkIn(sheet) > 500, qPrintable(QString::number(page)));
    }
    QCOMPARE(dialog.Reports().size(), std::size_t(2)); // the two refusals above
}

void CPrintTest::everyPrintedPageCarriesTheSchoolAndTheDate()
{
    std::tm day {};
    day.tm_year = 2027 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 4;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    const QString foot = CPageFoot::Text(QStringLiteral("/学校/四二中学/database"), std::mktime(&day));
    QCOMPARE(foot, QStringLiteral("四二中学    打印日期: 2027年01月04日"));

    int drawn = 0;
    CRecordingSurface surface;
    CPageFoot::Under([&drawn](IDrawSurface&) { ++drawn; }, 3, foot)(surface);
    QCOMPARE(drawn, 1);
    const auto feet = surface.TextsOf(foot.toStdString());
    QCOMPARE(feet.size(), std::size_t(3));
    for (int page = 0; page < 3; ++page) {
        // In the bottom margin of its own page.
        QVERIFY(feet[page].y > page * 2100 + 2000);
        QVERIFY(feet[page].y < (page + 1) * 2100);
    }
}

void CPrintTest::printDialogOffersByNumberForTeacherLists_data()
{
    QTest::addColumn<int>("query");
    QTest::addColumn<bool>("offered");
    QTest::newRow("teachers") << wug::cmd::kQueryTeacher << true;
    QTest::newRow("classes") << wug::cmd::kQueryClass << false;
}

void CPrintTest::printDialogOffersByNumberForTeacherLists()
{
    QFETCH(int, query);
    QFETCH(bool, offered);
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    ShowAndWait(frame);
    frame.Action(query)->trigger();
    frame.GradeList()->setCurrentIndex(0);
    frame.OnGradeChosen(0);
    bool seen = false;
    bool option = false;
    QTimer::singleShot(50, [&] {
        auto* print = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!print)
            return;
        seen = true;
        auto* byNumber = print->findChild<QCheckBox*>(QStringLiteral("byNumber"));
        option = byNumber != nullptr;
        if (byNumber) {
            // Unticked: the pages come in the order the teachers are met.
            QVERIFY(!byNumber->isChecked());
            QCOMPARE(byNumber->text(), QStringLiteral("按编号(&N)"));
        }
        print->reject();
    });
    frame.Action(wug::cmd::kPrint)->trigger();
    QVERIFY(seen);
    QCOMPARE(option, offered);
}

QTEST_MAIN(CPrintTest)
#include "PrintTest.moc"
