// The report of "检查数据": the same lines as wug-cli check on the same
// folder, a double click that opens the form of a problem's file at its
// row, a run the check refuses that shows the report and starts nothing,
// and an import that leaves problems ending with the report.

#include "ShellTestSupport.h"

#include "CheckReportDialog.h"
#include "CommandIds.h"
#include "DataFileForms.h"
#include "EnableEditListCtrl.h"
#include "Jssjys.h"
#include "KsNumSet.h"
#include "MainFrm.h"
#include "PageFoot.h"
#include "ReportList.h"
#include "RunController.h"
#include "TecherInfo.h"
#include "techerKc.h"
#include "wugView.h"

#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/SilentDialog.h"
#include "timetable/SchoolFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <ctime>
#include <functional>

using namespace shell_test;

namespace {

// A school's file as text lines (GBK decoded), without their line ends.
QStringList LinesOf(const CShellFolder& folder, const QString& name)
{
    std::string text;
    if (!CGbkCodec::ToUtf8(folder.Read(name).toStdString(), text))
        return {};
    QString all = QString::fromStdString(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return all.split(QLatin1Char('\n'));
}

void WriteLines(const CShellFolder& folder, const QString& name, const QStringList& lines)
{
    std::string gbk;
    QVERIFY(CGbkCodec::FromUtf8(lines.join(QStringLiteral("\r\n")).toStdString(), gbk));
    QFile file(folder.PathOf(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(gbk.data(), qint64(gbk.size())), qint64(gbk.size()));
}

// Sets field `field` (from 0) of line `line` (from 1) of a data file.
void SetField(const CShellFolder& folder, const QString& name, int line, int field, const QString& value)
{
    QStringList lines = LinesOf(folder, name);
    QStringList fields = lines[line - 1].split(QLatin1Char('\t'));
    fields[field + 1] = value; // the line starts with a tab
    lines[line - 1] = fields.join(QLatin1Char('\t'));
    WriteLines(folder, name, lines);
}

QString FieldOf(const CShellFolder& folder, const QString& name, int line, int field)
{
    return LinesOf(folder, name)[line - 1].split(QLatin1Char('\t'))[field + 1];
}

// What wug-cli check prints for the data folder of the test.
struct SCli {
    int status = -1;
    QString out;
};

SCli Check()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WUG_CLI_PATH),
                  {QStringLiteral("check"), QStringLiteral("--data"), QString::fromStdString(CDataFolder::Get())});
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

QStringList ProblemLines(const QString& out)
{
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("  问题: ")) || line.startsWith(QStringLiteral("  提醒: ")))
            lines << line;
    return lines;
}

// The changes that make each folder of the tables below.
using Spoil = std::function<void(CShellFolder&)>;

// 语文 of 初一 7 lessons a week, its teachers give 6.
void LessonCountMismatch(CShellFolder& folder)
{
    SetField(folder, QStringLiteral("KSWH.txt"), 3, 0, QStringLiteral("7"));
}

// The teacher file cut in the middle of a line.
void DamagedTeacherFile(CShellFolder& folder)
{
    const QByteArray bytes = folder.Read(QStringLiteral("JSDAWH.txt"));
    const qsizetype cut = bytes.indexOf("\t003\t") + 5;
    QFile file(folder.PathOf(QStringLiteral("JSDAWH.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.left(cut));
}

// The first assignment gives 政治 of 初一1班 3 lessons, one more than it has.
void ReminderOnly(CShellFolder& folder)
{
    SetField(folder, QStringLiteral("JSRKWH.txt"), 2, 5, QStringLiteral("3"));
}

// A timetable saved, then 政治 of 初一 cut from 2 lessons to 1.
void TimetableNoLongerFits(CShellFolder& folder)
{
    folder.Generate();
    SetField(folder, QStringLiteral("KSWH.txt"), 2, 0, QStringLiteral("1"));
}

// The timetable a school is opened with: the file, without a lesson (the
// fixed lessons of GDKC.txt not in it).
void EmptyTimetable(CShellFolder& folder)
{
    CSilentDialog quiet;
    QVERIFY(CSchoolFolder::CreateEmptyTimetable(quiet, CDataFolder::Get()));
    QVERIFY(folder.Exists(QStringLiteral("COURSE.txt")));
}

// Problems of several files: teacher 005's record given the number of
// the teacher of line 3 (a reminder of JSDAWH.txt and JSSJYS.txt, problems
// of JSRKWH.txt), and 物理 for 初一, whose classes have no 物理 teacher.
void SeveralFiles(CShellFolder& folder)
{
    SetField(folder, QStringLiteral("JSDAWH.txt"), 6, 0, FieldOf(folder, QStringLiteral("JSDAWH.txt"), 3, 0));
    SetField(folder, QStringLiteral("KSWH.txt"), 6, 0, QStringLiteral("2"));
}

// Runs `check` once the next modal window (a form) is up, then closes it.
void WhenModal(const std::function<void(QWidget*)>& check, bool* seen)
{
    *seen = false;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || qobject_cast<CCheckReportDialog*>(modal))
            return;
        timer->stop();
        timer->deleteLater();
        *seen = true;
        check(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
    });
    timer->start(10);
}

} // namespace

class CCheckReportTest : public QObject {
    Q_OBJECT
private slots:
    void reportSaysWhatTheCliSays_data();
    void reportSaysWhatTheCliSays();
    void doubleClickOpensTheFormAtTheRow_data();
    void doubleClickOpensTheFormAtTheRow();
    void aFormThatStoresChecksAgain();
    void copyGivesTheCliLines();
    void printedReportHoldsEveryLineWrapped();
    void menuAndToolbarOpenTheReport();
    void refusedRunShowsTheReportAndStartsNothing_data();
    void refusedRunShowsTheReportAndStartsNothing();
    void importThatLeavesProblemsEndsWithTheReport();
};

void CCheckReportTest::reportSaysWhatTheCliSays_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("reminders");
    QTest::newRow("bundled example") << Spoil([](CShellFolder&) {}) << 0 << 0 << 0;
    QTest::newRow("lesson count against assignments") << Spoil(LessonCountMismatch) << 1 << 8 << 0;
    QTest::newRow("damaged file") << Spoil(DamagedTeacherFile) << 2 << 1 << 0;
    QTest::newRow("a reminder only") << Spoil(ReminderOnly) << 0 << 0 << 1;
    QTest::newRow("saved timetable no longer fits") << Spoil(TimetableNoLongerFits) << 1 << 8 << 8;
    QTest::newRow("the empty timetable of a school just opened") << Spoil(EmptyTimetable) << 0 << 0 << 0;
}

void CCheckReportTest::reportSaysWhatTheCliSays()
{
    QFETCH(Spoil, spoil);
    QFETCH(int, status);
    QFETCH(int, problems);
    QFETCH(int, reminders);
    CShellFolder folder("school");
    spoil(folder);
    const SCli cli = Check();
    QCOMPARE(cli.status, status);

    CScriptedDialog dialog; // a damaged file answered Abort, as wug-cli does by default
    CCheckReportDialog report(dialog);
    QCOMPARE(report.FindingLines(), ProblemLines(cli.out));
    QCOMPARE(report.Text(), cli.out);
    QCOMPARE(static_cast<int>(report.Report().Status()), status);
    QCOMPARE(report.Report().ProblemCount(), problems);
    QCOMPARE(report.Report().ReminderCount(), reminders);
    // Each finding is a row: its severity, file and line in columns.
    const std::vector<CCheckReport::SLine> findings = report.Report().Findings();
    QCOMPARE(report.Findings()->topLevelItemCount(), int(findings.size()));
    for (int row = 0; row < int(findings.size()); ++row) {
        const QTreeWidgetItem* item = report.Findings()->topLevelItem(row);
        const CCheckReport::SLine& finding = findings[std::size_t(row)];
        QCOMPARE(item->text(CCheckReportDialog::kSeverity),
                 finding.kind == CCheckReport::SLine::EKind::Problem ? QStringLiteral("问题")
                                                                     : QStringLiteral("提醒"));
        QCOMPARE(item->text(CCheckReportDialog::kFile), QString::fromStdString(finding.file));
        QVERIFY(!item->text(CCheckReportDialog::kForm).isEmpty());
    }
}

void CCheckReportTest::doubleClickOpensTheFormAtTheRow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("atRow");
    QTest::newRow("assignments") << QStringLiteral("JSRKWH.txt") << QStringLiteral("CtecherKc") << true;
    QTest::newRow("teachers") << QStringLiteral("JSDAWH.txt") << QStringLiteral("CTecherInfo") << true;
    QTest::newRow("lesson counts") << QStringLiteral("KSWH.txt") << QStringLiteral("CKsNumSet") << true;
    QTest::newRow("teacher times") << QStringLiteral("JSSJYS.txt") << QStringLiteral("CJssjys") << false;
}

void CCheckReportTest::doubleClickOpensTheFormAtTheRow()
{
    QFETCH(QString, file);
    QFETCH(QString, form);
    QFETCH(bool, atRow);
    CShellFolder folder("school");
    SeveralFiles(folder);
    CScriptedDialog dialog;
    CCheckReportDialog report(dialog);
    report.SetFormDialog(&dialog);
    ShowAndWait(report);
    const std::vector<CCheckReport::SLine> findings = report.Report().Findings();
    int row = -1;
    for (int i = 0; i < int(findings.size()) && row < 0; ++i)
        if (QString::fromStdString(findings[std::size_t(i)].file) == file)
            row = i;
    QVERIFY2(row >= 0, qPrintable(report.Text()));
    const int line = findings[std::size_t(row)].line;
    QVERIFY(line > 1);

    QString opened;
    int selected = -2;
    QStringList cells;
    bool seen = false;
    WhenModal(
        [&](QWidget* modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (auto* kc = qobject_cast<CtecherKc*>(modal)) {
                selected = kc->List()->FirstSelectedRow();
                cells = kc->List()->Row(selected);
            } else if (auto* info = qobject_cast<CTecherInfo*>(modal)) {
                selected = info->List()->FirstSelectedRow();
                cells = info->List()->Row(selected);
            } else if (auto* ks = qobject_cast<CKsNumSet*>(modal)) {
                selected = ks->Grid()->currentRow();
                for (int c = 0; c < ks->Grid()->columnCount(); ++c)
                    cells << QString::fromStdString(ks->Grid()->GetCellText(selected, c));
            }
        },
        &seen);
    QTreeWidget* list = report.Findings();
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(seen);
    QCOMPARE(opened, form);
    if (!atRow) {
        QCOMPARE(selected, -2); // a form without rows of the file's lines
        return;
    }
    // The row shows the very line the finding names.
    QCOMPARE(selected, line - 2);
    QStringList fields = LinesOf(folder, file)[line - 1].split(QLatin1Char('\t'));
    fields.removeFirst();
    fields.removeLast();
    if (file == QStringLiteral("KSWH.txt")) {
        QCOMPARE(cells.first(), QStringLiteral("物理")); // the row's subject, the file's line 6
        cells.removeFirst();
    }
    QCOMPARE(cells.mid(0, fields.size()), fields);
}

void CCheckReportTest::aFormThatStoresChecksAgain()
{
    CShellFolder folder("school");
    ReminderOnly(folder);
    CScriptedDialog dialog;
    CCheckReportDialog report(dialog);
    report.SetFormDialog(&dialog);
    QCOMPARE(report.Report().ReminderCount(), 1);
    bool seen = false;
    // The clerk puts the lessons back to 2 and stores.
    WhenModal(
        [&](QWidget* modal) {
            auto* kc = qobject_cast<CtecherKc*>(modal);
            QVERIFY(kc);
            const int row = kc->List()->FirstSelectedRow();
            QCOMPARE(row, 0);
            kc->List()->SetText(row, 5, QStringLiteral("2"));
            QVERIFY(kc->Store());
        },
        &seen);
    report.OpenFinding(0);
    QVERIFY(seen);
    QVERIFY(report.DataChanged());
    QCOMPARE(report.Report().ReminderCount(), 0);
    QCOMPARE(report.Text(), Check().out);
}

void CCheckReportTest::copyGivesTheCliLines()
{
    CShellFolder folder("school");
    LessonCountMismatch(folder);
    CScriptedDialog dialog;
    CCheckReportDialog report(dialog);
    report.Copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), Check().out);
    // Ctrl+C on two chosen findings: their lines.
    report.Findings()->clearSelection();
    report.Findings()->topLevelItem(1)->setSelected(true);
    report.Findings()->topLevelItem(2)->setSelected(true);
    QTest::keyClick(report.Findings(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), report.FindingLines().mid(1, 2).join(QLatin1Char('\n')) + "\n");
}

void CCheckReportTest::printedReportHoldsEveryLineWrapped()
{
    CShellFolder folder("school");
    LessonCountMismatch(folder);
    SeveralFiles(folder);
    CScriptedDialog dialog;
    CCheckReportDialog report(dialog);
    QVERIFY(report.Report().ProblemCount() > 0);

    // On a narrow page every line of the report is there, a finding's
    // severity and text in cells of their own, and the longest finding
    // wraps within the page.
    constexpr qreal kWidth = 420;
    const auto document = report.PrintedDocument(QSizeF(kWidth, 600));
    const QString printed = document->toPlainText();
    QString longest;
    for (const CCheckReport::SLine& line : report.Report().Lines()) {
        const QString text = QString::fromStdString(line.IsFinding() ? line.text : line.Printed()).trimmed();
        QVERIFY2(printed.contains(text), qPrintable(text));
        if (line.IsFinding()) {
            QVERIFY(printed.contains(QString::fromStdString(line.Severity())));
            if (text.size() > longest.size())
                longest = text;
        }
    }
    QVERIFY(document->size().width() <= kWidth);
    const QTextCursor found = document->find(longest);
    QVERIFY(!found.isNull());
    const QTextBlock block = found.block();
    QVERIFY2(block.layout()->lineCount() > 1, qPrintable(longest));
    for (int k = 0; k < block.layout()->lineCount(); ++k)
        QVERIFY(block.layout()->lineAt(k).naturalTextWidth() <= kWidth);

    // The printer gets that document: a PDF of the report draws the
    // characters of every finding.
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
    report.Print(printer);
    QFile file(printer.outputFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(PdfPageCount(pdf) >= 1);
    const QString drawn = PdfCharacters(pdf);
    for (const QString& line : report.FindingLines())
        for (const QChar c : line)
            if (!c.isSpace())
                QVERIFY2(drawn.contains(c), qPrintable(QString(c) + QStringLiteral(" of ") + line));
    // Its pages carry the foot of every printed page: the school and the day.
    const QString foot = CPageFoot::Text(QString::fromStdString(CDataFolder::Get()), std::time(nullptr));
    QVERIFY(foot.contains(QStringLiteral("打印日期")));
    for (const QChar c : foot)
        if (!c.isSpace())
            QVERIFY2(drawn.contains(c), qPrintable(QString(c) + QStringLiteral(" of ") + foot));
}

void CCheckReportTest::menuAndToolbarOpenTheReport()
{
    CShellFolder folder("school");
    ReminderOnly(folder);
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    QAction* check = frame.Action(wug::cmd::kCheckData);
    QVERIFY(check);
    QVERIFY(!check->icon().isNull());
    QVERIFY(frame.ToolBar()->actions().contains(check));
    check->trigger();
    QVERIFY(frame.ReportDialog());
    QVERIFY(frame.ReportDialog()->isVisible());
    QCOMPARE(frame.ReportDialog()->Text(), Check().out);
    frame.ReportDialog()->close();
}

void CCheckReportTest::refusedRunShowsTheReportAndStartsNothing_data()
{
    QTest::addColumn<bool>("optimise");
    QTest::newRow("生成课程表") << false;
    QTest::newRow("优化课程表") << true;
}

void CCheckReportTest::refusedRunShowsTheReportAndStartsNothing()
{
    QFETCH(bool, optimise);
    CShellFolder folder("school");
    folder.Generate();
    LessonCountMismatch(folder);
    const QByteArray timetable = folder.Read(QStringLiteral("COURSE.txt"));
    CScriptedDialog dialog;
    dialog.QueueYesNo(true); // would save, were it asked
    CMainFrame frame(Services(dialog));
    CWugView& view = *frame.View();
    frame.Action(optimise ? wug::cmd::kOptimise : wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForRunEnd(view));
    QVERIFY(view.LastRun().refused);
    QCOMPARE(view.LastRun().refusal, ERunRefusal::Blocking);
    QCOMPARE(view.LastRun().placed, std::int64_t(0));
    QVERIFY(dialog.YesNoQuestions().empty());
    QCOMPARE(folder.Read(QStringLiteral("COURSE.txt")), timetable);
    QVERIFY(!folder.Exists(QStringLiteral("COURSE_1.txt")));
    // The log does not end on the walk, and the report says why.
    QVERIFY(!view.LogText().contains(QStringLiteral("找不到足够的")));
    QTRY_VERIFY(frame.ReportDialog());
    CCheckReportDialog& report = *frame.ReportDialog();
    QVERIFY(report.isVisible());
    const SCli cli = Check();
    QCOMPARE(report.FindingLines(), ProblemLines(cli.out));
    QVERIFY(report.Report().ProblemCount() > 0);
    report.close();
}

void CCheckReportTest::importThatLeavesProblemsEndsWithTheReport()
{
    // The school's own teaching assignments, exported, with the 语文 of
    // 初一 one lesson short of its count afterwards: an import that writes
    // and leaves problems.
    CShellFolder folder("school");
    const QString book = folder.PathOf(QStringLiteral("export.csv"));
    QStringList csv;
    csv << QStringLiteral("教师编号,姓名,年级,班级,科目,课数");
    const QStringList assignments = LinesOf(folder, QStringLiteral("JSRKWH.txt"));
    for (int i = 1; i < assignments.size(); ++i) {
        QStringList fields = assignments[i].split(QLatin1Char('\t'));
        if (fields.size() < 8)
            continue;
        fields = fields.mid(1, 6);
        if (fields[2] == QStringLiteral("初一") && fields[4] == QStringLiteral("语文"))
            fields[5] = QString::number(fields[5].toInt() - 1);
        csv << fields.join(QLatin1Char(','));
    }
    {
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv.join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    CScriptedDialog dialog;
    dialog.QueueYesNo(true); // write the changes
    CMainFrame frame(Services(dialog));
    QSignalSpy reopened(&frame, &CMainFrame::schoolRequested);
    QVERIFY(frame.ImportFrom(book));
    QVERIFY(dialog.Informs().size() >= 1);
    QVERIFY(QString::fromStdString(dialog.Informs().back()).contains(QStringLiteral("学校的数据文件已改好")));
    QVERIFY(frame.ReportDialog());
    CCheckReportDialog& report = *frame.ReportDialog();
    QCOMPARE(report.Report().ProblemCount(), 8);
    QCOMPARE(report.Text(), Check().out);
    // The school is read afresh once the report is closed.
    QCOMPARE(reopened.size(), 0);
    report.close();
    QCOMPARE(reopened.size(), 1);
}

QTEST_MAIN(CCheckReportTest)
#include "CheckReportTest.moc"
