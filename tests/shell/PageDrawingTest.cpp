// The timetable pages on a QPainter: real Chinese glyphs in the faces that
// stand in for 楷体_GB2312 and 宋体, ink in the cells, the reversible
// highlight, the band filter, the sheet fitting and the PDF file.
#include "ShellTestSupport.h"

#include "BandSurface.h"
#include "PageDrawing.h"
#include "PainterSurface.h"
#include "PdfExport.h"
#include "SheetPainter.h"

#include "foundation/SystemClock.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using namespace shell_test;

namespace {

// Draws page 1 of a drawing at a quarter of its size (one pixel for every
// four units) onto a white image.
QImage Render(const std::function<void(IDrawSurface&)>& draw, int width = 743, int height = 525)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(width / double(CCourse::kPageWidth), height / double(CCourse::kPageHeight));
    CPainterSurface surface(painter);
    draw(surface);
    painter.end();
    return image;
}

// A recorder of what reaches a surface.
class CCountingSurface : public IDrawSurface {
public:
    void Save() override {}
    void Restore() override {}
    void SelectFont(const SFont&) override {}
    void SelectDefaultPen() override {}
    void SelectPen(int, SRgb) override {}
    void SetTextColour(SRgb) override {}
    void Line(int, int y1, int, int) override { ys.push_back(y1); }
    void Polyline(const std::vector<SPoint>& points) override { ys.push_back(points.front().y); }
    void Text(int, int y, const std::string&) override { ys.push_back(y); }
    void XorRectangle(const SRect& rect, int, SRgb, SRgb) override { ys.push_back(rect.top); }
    std::vector<int> ys;
};

QImage TextImage(const QFont& font, const QString& text)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 70, text);
    return image;
}

} // namespace

class CPageDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void facesHaveTheChineseCharacters_data();
    void facesHaveTheChineseCharacters();
    void chineseTextIsNotDrawnAsBoxes();
    void boldIsBoldOnTheScreenAndInThePreview_data();
    void boldIsBoldOnTheScreenAndInThePreview();
    void classPageHasInkInEveryLessonCell();
    void highlightIsUndoneBySecondDrawing();
    void bandPassesOnlyWhatMayShow_data();
    void bandPassesOnlyWhatMayShow();
    void sheetFitsPageIntoPrintableArea_data();
    void sheetFitsPageIntoPrintableArea();
    void pdfHasOneLandscapeSheetPerPage();
    void pdfRefusesADrawingWithoutPages();
    void pdfNoteStandsInTheTopMarginOfPageOne();
    void drawingFollowsDisplayMode_data();
    void drawingFollowsDisplayMode();
};

void CPageDrawingTest::facesHaveTheChineseCharacters_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("楷体") << QStringLiteral("楷体_GB2312") << QStringLiteral("AR PL UKai CN");
    QTest::newRow("宋体") << QStringLiteral("宋体") << QStringLiteral("AR PL UMing CN");
}

void CPageDrawingTest::facesHaveTheChineseCharacters()
{
    QFETCH(QString, face);
    QFETCH(QString, standIn);
    const QFont font = CPainterSurface::FontFor({face.toStdString(), 80, 400, false});
    const QString family = QFontInfo(font).family();
    if (!QFontDatabase::hasFamily(face))
        QCOMPARE(family, standIn);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    for (const QChar c : QStringLiteral("课程表星期一二三四五六七节数第自习语文数学英物化生历史地理体育音乐美术微机劳技政治初高"))
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("%1 lacks %2").arg(family, c)));
}

void CPageDrawingTest::chineseTextIsNotDrawnAsBoxes()
{
    // A character of the private use area has no glyph anywhere and comes
    // out as the missing-glyph box; the subjects must look different.
    const QFont font = CPainterSurface::FontFor({"楷体_GB2312", 40, 400, false});
    const QImage boxes = TextImage(font, QString(2, QChar(0xE000)));
    const QImage subject = TextImage(font, QStringLiteral("语文"));
    const QImage other = TextImage(font, QStringLiteral("数学"));
    QVERIFY(InkIn(subject) > 50);
    QVERIFY(subject != boxes);
    QVERIFY(subject != other);
}

void CPageDrawingTest::classPageHasInkInEveryLessonCell()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CSystemClock clock;
    CCourse course(dialog, clock);
    int pages = 0;
    const QImage image = Render([&](IDrawSurface& surface) {
        QVERIFY(course.DrawClassPage(surface, 1, 1, CCourse::kPageWidth, CCourse::kPageHeight,
                                     pages, 1));
    });
    QCOMPARE(pages, 1);
    // Inside each lesson cell (clear of its lines) the subject or "自习" is
    // written.
    const double s = image.width() / double(CCourse::kPageWidth);
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            const int left = 891 + 297 * (day - 1);
            const int top = 600 + 150 * (period <= 4 ? period - 1 : period);
            const QRect inside(int((left + 20) * s), int((top + 20) * s), int(257 * s),
                               int(110 * s));
            QVERIFY2(InkIn(image.copy(inside)) > 10,
                     qPrintable(QStringLiteral("day %1 period %2").arg(day).arg(period)));
        }
    // The midday band stays empty between the day columns' lines.
    QCOMPARE(InkIn(image.copy(QRect(int(900 * s), int(1220 * s), int(270 * s), int(110 * s)))),
             0);
    QVERIFY(dialog.Reports().empty());
}

void CPageDrawingTest::highlightIsUndoneBySecondDrawing()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CSystemClock clock;
    CCourse course(dialog, clock);
    const SRect cell = SRect {891 + 297, 750, 891 + 594, 900}.Shrunk(10);
    QImage image(743, 525, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.25, 0.25);
    CPainterSurface surface(painter);
    int pages = 0;
    course.DrawAdjustPage(surface, 1, 1, SRect::NoSelection(), CCourse::kPageWidth,
                          CCourse::kPageHeight, pages, 1);
    const QImage before = image.copy();
    surface.XorRectangle(cell, 10, {0, 255, 0}, {255, 128, 64});
    const QImage highlighted = image.copy();
    surface.XorRectangle(cell, 10, {0, 255, 0}, {255, 128, 64});
    painter.end();
    QVERIFY(highlighted != before);
    QCOMPARE(image, before);
    // White under the brush turns into its complement.
    const QRgb centre = highlighted.pixel(int((cell.left + 30) * 0.25), int((cell.top + 30) * 0.25));
    QCOMPARE(qRed(centre), 255 ^ 255);
    QCOMPARE(qGreen(centre), 255 ^ 128);
    QCOMPARE(qBlue(centre), 255 ^ 64);
}

void CPageDrawingTest::bandPassesOnlyWhatMayShow_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("passes");
    QTest::newRow("inside") << 2100 << 4200 << 3000 << true;
    QTest::newRow("above") << 2100 << 4200 << 1000 << false;
    QTest::newRow("below") << 2100 << 4200 << 4200 << false;
    QTest::newRow("text reaching in from above") << 2100 << 4200 << 2050 << true;
    QTest::newRow("far above") << 2100 << 4200 << 1900 << false;
}

void CPageDrawingTest::bandPassesOnlyWhatMayShow()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, y);
    QFETCH(bool, passes);
    CCountingSurface target;
    CBandSurface band(target, top, bottom);
    band.Text(100, y, "语文");
    QCOMPARE(!target.ys.empty(), passes);
    QCOMPARE(band.Passed() + band.HeldBack(), 1);
}

void CPageDrawingTest::sheetFitsPageIntoPrintableArea_data()
{
    QTest::addColumn<QRectF>("sheet");
    QTest::addColumn<int>("page");
    QTest::newRow("PDF sheet, page 1") << QRectF(0, 0, 2970, 2099) << 1;
    QTest::newRow("printer, page 3") << QRectF(0, 0, 6814, 4760) << 3;
    QTest::newRow("narrow sheet, page 2") << QRectF(0, 0, 1000, 2000) << 2;
}

void CPageDrawingTest::sheetFitsPageIntoPrintableArea()
{
    QFETCH(QRectF, sheet);
    QFETCH(int, page);
    const QTransform transform = CSheetPainter::PageTransform(sheet, page);
    const int top = (page - 1) * CCourse::kPageHeight;
    const QRectF mapped =
        transform.mapRect(QRectF(0, top, CCourse::kPageWidth, CCourse::kPageHeight));
    // Inside the sheet, touching two opposite sides, centred, proportions kept.
    QVERIFY(mapped.left() >= sheet.left() - 0.01 && mapped.right() <= sheet.right() + 0.01);
    QVERIFY(mapped.top() >= sheet.top() - 0.01 && mapped.bottom() <= sheet.bottom() + 0.01);
    QVERIFY(qAbs(mapped.width() - sheet.width()) < 0.01
            || qAbs(mapped.height() - sheet.height()) < 0.01);
    QVERIFY(qAbs(mapped.center().x() - sheet.center().x()) < 0.01);
    QVERIFY(qAbs(mapped.center().y() - sheet.center().y()) < 0.01);
    QVERIFY(qAbs(mapped.width() / mapped.height() - 2970.0 / 2100.0) < 1e-6);
}

void CPageDrawingTest::pdfHasOneLandscapeSheetPerPage()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CSystemClock clock;
    CCourse course(dialog, clock);
    const CPageDrawing drawing(EViewMode::AllClasses, 0, 0, {});
    const int pages = drawing.CountPages(course);
    QCOMPARE(pages, course.GetCount());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.pdf"));
    int count = 0;
    QVERIFY(CPdfExport::Write(path, pages,
                              [&](IDrawSurface& surface) { drawing.Draw(course, surface, count); }));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(PdfPageCount(pdf), pages);
    // A4 landscape: 842 x 595 points.
    QVERIFY(pdf.contains("/MediaBox [0 0 842"));
    // The Chinese text is there as text in an embedded font.
    QVERIFY(pdf.contains("/FontFile2"));
}

void CPageDrawingTest::pdfRefusesADrawingWithoutPages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.pdf"));
    QVERIFY(!CPdfExport::Write(path, 0, [](IDrawSurface&) {}));
    QVERIFY(!QFile::exists(path));
}

// The note of an incomplete timetable: red, in the margin above the title
// of page 1, where the page draws nothing; the page itself unchanged.
void CPageDrawingTest::pdfNoteStandsInTheTopMarginOfPageOne()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CSystemClock clock;
    CCourse course(dialog, clock);
    int pages = 0;
    const CSheetPainter::Draw page = [&](IDrawSurface& surface) {
        course.DrawClassPage(surface, 1, 1, CCourse::kPageWidth, CCourse::kPageHeight, pages, 1);
    };
    const std::string note = "课程表不完整: 还有12节课未排";
    const QImage plain = Render(page);
    const QImage noted = Render(CPdfExport::WithNote(page, note));
    QCOMPARE(Render(CPdfExport::WithNote(page, {})), plain);

    const QRect margin(0, 0, plain.width(), 100 / 4); // y below 100 units
    int red = 0;
    int changedOutside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = noted.pixel(x, y);
            if (margin.contains(x, y)) {
                QCOMPARE(a, qRgb(255, 255, 255)); // the page leaves the margin free
                red += qRed(b) > 200 && qGreen(b) < 120 && qBlue(b) < 120 ? 1 : 0;
            } else if (a != b) {
                ++changedOutside;
            }
        }
    QVERIFY2(red > 200, qPrintable(QString::number(red)));
    QCOMPARE(changedOutside, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.pdf"));
    QVERIFY(CPdfExport::Write(path, 1, page, QStringLiteral("课程表"), note));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(PdfPageCount(file.readAll()), 1);
}

void CPageDrawingTest::drawingFollowsDisplayMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("classNo");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<bool>("drawsPages");
    QTest::newRow("all classes") << 21 << 0 << 0 << QString() << true;
    QTest::newRow("grade 5") << 22 << 5 << 0 << QString() << true;
    QTest::newRow("class 6-2") << 23 << 6 << 2 << QString() << true;
    QTest::newRow("missing class") << 23 << 1 << 9 << QString() << true;
    QTest::newRow("all teachers") << 31 << 0 << 0 << QString() << true;
    QTest::newRow("teachers of grade 1") << 32 << 1 << 0 << QString() << true;
    QTest::newRow("adjust 1-1") << 40 << 1 << 1 << QString() << true;
    QTest::newRow("class query, nothing chosen") << 20 << 0 << 0 << QString() << false;
    QTest::newRow("log") << 1 << 0 << 0 << QString() << false;
}

void CPageDrawingTest::drawingFollowsDisplayMode()
{
    QFETCH(int, mode);
    QFETCH(int, grade);
    QFETCH(int, classNo);
    QFETCH(QString, teacher);
    QFETCH(bool, drawsPages);
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CSystemClock clock;
    CCourse course(dialog, clock);
    const CPageDrawing drawing(static_cast<EViewMode>(mode), grade, classNo, teacher.toStdString());
    QCOMPARE(drawing.DrawsPages(), drawsPages);

    // The same pages as the timetable's own operation gives.
    CCountingSurface a;
    CCountingSurface b;
    int viaDrawing = -1;
    int direct = -1;
    drawing.Draw(course, a, viaDrawing);
    constexpr int W = CCourse::kPageWidth;
    constexpr int H = CCourse::kPageHeight;
    switch (mode) {
    case 21: course.DrawAllClassPages(b, W, H, direct); break;
    case 22: course.DrawGradeClassPages(b, grade, W, H, direct); break;
    case 23: course.DrawClassPage(b, grade, classNo, W, H, direct, 1); break;
    case 31: course.DrawAllTeacherPages(b, W, H, direct); break;
    case 32: course.DrawGradeTeacherPages(b, grade, W, H, direct); break;
    case 40:
        course.DrawAdjustPage(b, grade, classNo, SRect::NoSelection(), W, H, direct, 1);
        break;
    default: break;
    }
    QCOMPARE(viaDrawing, direct);
    QCOMPARE(a.ys, b.ys);
    QCOMPARE(drawing.CountPages(course), std::max(0, direct));
}

void CPageDrawingTest::boldIsBoldOnTheScreenAndInThePreview_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("preview");
    QTest::newRow("楷体, page on the screen") << QStringLiteral("楷体_GB2312") << 0.42 << false;
    QTest::newRow("楷体, full size") << QStringLiteral("楷体_GB2312") << 1.0 << false;
    QTest::newRow("宋体, page on the screen") << QStringLiteral("宋体") << 0.42 << false;
    // The preview records the printer's pages and shows them on the screen.
    QTest::newRow("楷体, print preview") << QStringLiteral("楷体_GB2312") << 0.0 << true;
    QTest::newRow("宋体, print preview") << QStringLiteral("宋体") << 0.0 << true;
}

void CPageDrawingTest::boldIsBoldOnTheScreenAndInThePreview()
{
    QFETCH(QString, face);
    QFETCH(double, scale);
    QFETCH(bool, preview);
    const auto write = [&face](IDrawSurface& surface, int weight) {
        surface.SelectFont({face.toStdString(), 70, weight, false});
        surface.Text(10, 10, "课程表 星期一 第七节");
    };
    // The title and the heads (weight 800) against the same text regular,
    // less what the sheet shows without any text (the preview's frame).
    int ink[3] = {0, 0, 0};
    for (const int weight : {0, 400, 800}) {
        QImage image;
        if (preview) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape);
            QPrintPreviewWidget shown(&printer);
            connect(&shown, &QPrintPreviewWidget::paintRequested, &shown,
                    [&](QPrinter* sheet) {
                        CSheetPainter::PaintPages(*sheet, 1, 1, [&](IDrawSurface& surface) {
                            if (weight > 0)
                                write(surface, weight);
                        });
                    });
            shown.resize(1200, 900);
            shown.show();
            shown.updatePreview();
            shown.fitToWidth();
            image = shown.grab().toImage();
        } else {
            image = QImage(900, 160, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(scale, scale);
            CPainterSurface surface(painter);
            if (weight > 0)
                write(surface, weight);
        }
        ink[weight / 400] = InkIn(image);
    }
    const int regular = ink[1] - ink[0];
    const int bold = ink[2] - ink[0];
    QVERIFY(regular > 0);
    QVERIFY2(bold > regular * 11 / 10,
             qPrintable(QStringLiteral("%1 against %2").arg(bold).arg(regular)));
}

QTEST_MAIN(CPageDrawingTest)
#include "PageDrawingTest.moc"
