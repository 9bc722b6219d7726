// "导出Excel…": the timetable the view shows, as a workbook read back.
#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "ExcelExport.h"
#include "MainFrm.h"
#include "RunController.h"
#include "wugView.h"

#include "support/XlsxReader.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace shell_test;

class CExcelExportTest : public QObject {
    Q_OBJECT

private slots:
    void writesWhatTheViewShows_data();
    void writesWhatTheViewShows();
    void nothingShownNothingWritten();
    void incompleteTimetableIsSaidInTheStatusBarAndTheWorkbook();
};

void CExcelExportTest::writesWhatTheViewShows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("sheets");
    QTest::newRow("a class") << 23 << QStringLiteral("1,1") << QStringList {QStringLiteral("初一(1)")};
    QTest::newRow("the adjustment page") << 40 << QStringLiteral("5,2")
                                         << QStringList {QStringLiteral("高二(2)")};
    QTest::newRow("a grade") << 22 << QStringLiteral("5")
                             << QStringList {QStringLiteral("高二总表"), QStringLiteral("高二(1)"),
                                             QStringLiteral("高二(2)")};
}

void CExcelExportTest::writesWhatTheViewShows()
{
    QFETCH(int, mode);
    QFETCH(QString, argument);
    QFETCH(QStringList, sheets);
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    QVERIFY(frame.Action(wug::cmd::kExportExcel));
    CWugView& view = *frame.View();
    view.OnViewMode(ViewModeOf(mode), argument);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("课程表.xlsx")).toStdString();
    std::string error;
    QVERIFY2(CExcelExport::Write(view, path, error), error.c_str());

    CXlsxReader workbook;
    QVERIFY2(workbook.Open(path), workbook.Error().c_str());
    QStringList names;
    for (const std::string& name : workbook.SheetNames())
        names << QString::fromStdString(name);
    QCOMPARE(names, sheets);
    // The first lesson of the week of the last sheet's class, as the view has it.
    const QString last = sheets.last();
    const int grade = last.startsWith(QStringLiteral("初一")) ? 1 : 5;
    const int classNo = last.mid(3, 1).toInt();
    CCourse_Element* element = nullptr;
    QVERIFY(view.Course().FindTimetable(grade, classNo, element));
    const SCourseCell& cell = element->Cell(1, 1);
    std::string name;
    view.Course().Teachers().GetName(cell.TeacherId, name);
    QCOMPARE(QString::fromStdString(workbook.Cell(last.toStdString(), "B4")),
             QString::fromStdString(cell.Subject + "\n" + name));
    QVERIFY(dialog.Reports().empty());
}

void CExcelExportTest::nothingShownNothingWritten()
{
    CShellFolder folder;
    folder.Generate();
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("x.xlsx")).toStdString();
    std::string error;
    QVERIFY(!CExcelExport::Write(*frame.View(), path, error));
    QCOMPARE(QString::fromStdString(error), QStringLiteral("没有信息可以导出"));
    // The menu entry says so instead of asking for a file.
    frame.Action(wug::cmd::kExportExcel)->trigger();
    QCOMPARE(dialog.Reports().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(dialog.Reports()[0]), QStringLiteral("没有信息可以导出"));
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A timetable with lessons missing says so in the status bar while it is
// shown, and first on the exported workbook; a complete one says nothing.
void CExcelExportTest::incompleteTimetableIsSaidInTheStatusBarAndTheWorkbook()
{
    CShellFolder folder;
    folder.Generate();
    // Two lessons of the saved timetable made free cells.
    QByteArray timetable = folder.Read(QStringLiteral("COURSE.txt"));
    for (int taken = 0, at = 0; taken < 2; ++taken) {
        at = int(timetable.indexOf("\t0", at + 1));
        QVERIFY(at > 0);
        const int end = int(timetable.indexOf('\t', at + 1));
        timetable.replace(at + 1, end - at - 1, "#");
    }
    {
        QFile file(folder.PathOf(QStringLiteral("COURSE.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(timetable);
    }
    CScriptedDialog dialog;
    CMainFrame frame(Services(dialog));
    const QString note = QStringLiteral("课程表不完整: 还有2节课未排");
    QCOMPARE(frame.View()->IncompleteNote(), note);
    QCOMPARE(frame.NotePane()->text(), note);
    QVERIFY(!frame.NotePane()->isHidden());

    frame.View()->OnViewMode(ViewModeOf(23), QStringLiteral("1,1"));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("课程表.xlsx")).toStdString();
    std::string error;
    QVERIFY2(CExcelExport::Write(*frame.View(), path, error), error.c_str());
    CXlsxReader workbook;
    QVERIFY2(workbook.Open(path), workbook.Error().c_str());
    QCOMPARE(QString::fromStdString(workbook.Cell("初一(1)", "A1")), note);

    // A generation run saves a whole timetable: the note goes.
    dialog.QueueYesNo(true);
    QSignalSpy finished(&frame.View()->Runs(), &CRunController::finished);
    frame.Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForRunEnd(*frame.View()));
    QVERIFY(finished.front().front().value<SRunResult>().saved);
    QVERIFY(frame.View()->IncompleteNote().isEmpty());
    QVERIFY(frame.NotePane()->isHidden());
    frame.View()->OnViewMode(ViewModeOf(23), QStringLiteral("1,1"));
    QVERIFY2(CExcelExport::Write(*frame.View(), path, error), error.c_str());
    QVERIFY2(workbook.Open(path), workbook.Error().c_str());
    QCOMPARE(QString::fromStdString(workbook.Cell("初一(1)", "A1")), QStringLiteral("课程表"));
}

QTEST_MAIN(CExcelExportTest)
#include "ExcelExportTest.moc"
