#include "ScreenshotTour.h"

#include "AboutDlg.h"
#include "AdjustController.h"
#include "CheckReportDialog.h"
#include "CommandIds.h"
#include "HelpManual.h"
#include "HelpWindow.h"
#include "HoldingPane.h"
#include "MainFrm.h"
#include "MessageDialog.h"
#include "wugView.h"

#include "foundation/DataFolder.h"
#include "schooldata/Techer.h"

#include "foundation/SeededClock.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/MoveJudge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QMouseEvent>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>

CScreenshotTour::CScreenshotTour(const QString& folder)
    : m_Folder(folder)
{
}

void CScreenshotTour::Report(const std::string& text)
{
    std::fprintf(stderr, "wug: 提示: %s\n", text.c_str());
}

void CScreenshotTour::Inform(const std::string& text)
{
    std::fprintf(stderr, "wug: %s\n", text.c_str());
}

EDamageAnswer CScreenshotTour::AskDamaged(const std::string& text)
{
    std::fprintf(stderr, "wug: %s\n", text.c_str());
    return EDamageAnswer::Abort;
}

bool CScreenshotTour::AskYesNo(const std::string&)
{
    return true;
}

void CScreenshotTour::Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool CScreenshotTour::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        Wait(20);
    }
    return true;
}

bool CScreenshotTour::Save(QWidget& widget, const QString& name, int settleMs)
{
    Wait(settleMs);
    const QString path = QDir(m_Folder).filePath(name);
    if (widget.grab().save(path)) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "wug: 不能写入 %s\n", qPrintable(path));
    ++m_nFailures;
    return false;
}

void CScreenshotTour::SaveModal(const QString& name, const std::function<void(QWidget&)>& prepare)
{
    // The window is taken once it is up, then closed; the caller's exec()
    // returns.
    QTimer::singleShot(400, [this, name, prepare] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "wug: %s: 没有对话框\n", qPrintable(name));
            ++m_nFailures;
            return;
        }
        if (prepare)
            prepare(*modal);
        Save(*modal, name, 300);
        modal->close();
    });
}

QString CScreenshotTour::CopySchool(const QTemporaryDir& into)
{
    const QString copy = QDir(into.path()).filePath(QStringLiteral("示例学校/database"));
    QDir().mkpath(copy);
    const QDir data(QString::fromStdString(CDataFolder::Get()));
    for (const QString& name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), QDir(copy).filePath(name));
    return copy;
}

void CScreenshotTour::SendMouse(QWidget& widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

QPoint CScreenshotTour::CellPoint(CWugView& view, int day, int period)
{
    // The cells of a class page: 297 x 150 page units from (891, 600), the
    // break after the fourth period.
    return view.ViewportPoint(891 + 297 * (day - 1) + 148, 600 + 150 * (period <= 4 ? period - 1 : period) + 75);
}

void CScreenshotTour::Choose(CMainFrame& frame, int grade, int classNo)
{
    frame.GradeList()->setCurrentIndex(grade);
    frame.OnGradeChosen(grade);
    if (classNo > 0) {
        frame.ClassList()->setCurrentIndex(classNo - 1);
        frame.OnClassChosen(classNo - 1);
    }
}

int CScreenshotTour::Run()
{
    QDir().mkpath(m_Folder);
    SShellServices services;
    services.dialog = this;
    services.runClock = [] { return std::make_unique<CSeededClock>(20260901, 2026); };
    services.pauseMs = 2;
    CMainFrame frame(services);
    frame.resize(1280, 800);
    frame.show();
    Wait(300);
    Save(frame, QStringLiteral("main-window.png"));

    CWugView& view = *frame.View();
    frame.Action(wug::cmd::kGenerate)->trigger();
    // A screen of the live log two thirds full, some screens into the run.
    WaitUntil([&] { return (view.LogPageCount() >= 2
                            && int(view.LiveLines().size()) >= view.LinesPerScreen() * 2 / 3)
                           || !view.IsRunning(); },
              60000);
    Save(frame, QStringLiteral("live-log.png"), 0);
    view.SetPauseMs(0);
    if (!WaitUntil([&] { return !view.IsRunning(); }, 600000))
        view.FinishRun();
    Save(frame, QStringLiteral("run-log.png"));

    frame.Action(wug::cmd::kQueryClass)->trigger();
    Choose(frame, 1, 1);
    Save(frame, QStringLiteral("class-page.png"));

    frame.Action(wug::cmd::kQueryTeacher)->trigger();
    Choose(frame, 0, 0);
    frame.TeacherList()->setCurrentIndex(0);
    frame.OnTeacherChosen(0);
    Save(frame, QStringLiteral("teacher-page.png"));

    frame.Action(wug::cmd::kAdjust)->trigger();
    Choose(frame, 1, 1);
    Wait(200);
    TakeAdjustment(frame, view);

    frame.Action(wug::cmd::kQueryClass)->trigger();
    Choose(frame, 1, 0);
    if (QPrintPreviewDialog* preview = view.MakePrintPreview()) {
        preview->resize(1100, 760);
        preview->show();
        Wait(400);
        Save(*preview, QStringLiteral("print-preview.png"));
        preview->close();
        delete preview;
    } else {
        ++m_nFailures;
    }
    // The print dialog of every teacher's page, at its tab 教师顺序 with
    // 按编号.
    frame.Action(wug::cmd::kQueryTeacher)->trigger();
    Choose(frame, 0, 0);
    Wait(200);
    SaveModal(QStringLiteral("print-dialog.png"), [](QWidget& dialog) {
        // The options shown: 选项 >>.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("选项")) && button->isVisible())
                button->click();
        Wait(200);
        dialog.resize(760, 640);
        for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).contains(QStringLiteral("教师顺序")))
                    tabs->setCurrentIndex(i);
    });
    view.OnFilePrint();

    TakeDialogs(frame);
    frame.close();
    return m_nFailures == 0 ? 0 : 1;
}

void CScreenshotTour::TakeAdjustment(CMainFrame& frame, CWugView& view)
{
    QWidget* viewport = view.viewport();
    CCourse_Element* element = nullptr;
    if (!view.Course().FindTimetable(1, 1, element)) {
        ++m_nFailures;
        return;
    }
    // Press on the lesson with the most partners across the week: they
    // are marked; the pointer on one of them.
    int sourceDay = 1;
    int sourcePeriod = 2;
    int most = -1;
    CMoveJudge judge(view.Course());
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            if (element->Cell(day, period).TeacherId.empty())
                continue;
            int partners = 0;
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 7; ++p)
                    partners += judge.MayExchange(1, 1, day, period, d, p) ? 1 : 0;
            if (partners > most) {
                most = partners;
                sourceDay = day;
                sourcePeriod = period;
            }
        }
    const QPoint source = CellPoint(view, sourceDay, sourcePeriod);
    SendMouse(*viewport, QEvent::MouseButtonPress, source, Qt::LeftButton);
    QPoint partner;
    QPoint refused;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            if (day == sourceDay && period == sourcePeriod)
                continue;
            // A partner on another day, where there is one.
            const bool marked = element->Cell(day, period).Mark != 0;
            if (marked && (partner.isNull() || day != sourceDay))
                partner = CellPoint(view, day, period);
            if (!marked && refused.isNull())
                refused = CellPoint(view, day, period);
        }
    if (partner.isNull())
        partner = source + QPoint(60, 40);
    SendMouse(*viewport, QEvent::MouseMove, partner, Qt::LeftButton);
    Save(frame, QStringLiteral("adjust-marks.png"));
    // On a cell it may not go to, the status bar says why.
    if (!refused.isNull()) {
        SendMouse(*viewport, QEvent::MouseMove, refused, Qt::LeftButton);
        Save(frame, QStringLiteral("adjust-reason.png"));
    }
    SendMouse(*viewport, QEvent::MouseButtonRelease, source, Qt::NoButton);
    Wait(100);

    // The lesson to the holding area, then pressed on there: the cells it
    // may go into are marked, and a cell it may not says why.
    view.Adjustment().Park(sourceDay, sourcePeriod);
    Wait(200);
    viewport->repaint();
    const QPoint row = CHoldingPane().RowRect(viewport->size(), 0).center();
    SendMouse(*viewport, QEvent::MouseButtonPress, row, Qt::LeftButton);
    QPoint no;
    for (int day = 1; day <= 5 && no.isNull(); ++day)
        for (int period = 1; period <= 7 && no.isNull(); ++period)
            if (element->Cell(day, period).Mark == 0)
                no = CellPoint(view, day, period);
    SendMouse(*viewport, QEvent::MouseMove, no.isNull() ? source : no, Qt::LeftButton);
    Save(frame, QStringLiteral("adjust-holding.png"));
    // Put back where it was.
    SendMouse(*viewport, QEvent::MouseMove, source, Qt::LeftButton);
    SendMouse(*viewport, QEvent::MouseButtonRelease, source, Qt::NoButton);
    Wait(200);
    if (!view.Adjustment().Held().empty()) {
        std::fprintf(stderr, "wug: 暂放的课没有放回\n");
        ++m_nFailures;
    }
}

void CScreenshotTour::TakeDialogs(CMainFrame& frame)
{
    const std::string folder = CDataFolder::Get();
    // 检查数据: the report of a copy of the school where 语文 of 初一 has
    // 7 lessons a week and its teachers give 6.
    {
        QTemporaryDir temporary;
        const QString copy = CopySchool(temporary);
        QFile counts(QDir(copy).filePath(QStringLiteral("KSWH.txt")));
        if (counts.open(QIODevice::ReadWrite)) {
            QList<QByteArray> lines = counts.readAll().split('\n');
            if (lines.size() > 2) {
                QList<QByteArray> fields = lines[2].split('\t');
                if (fields.size() > 1)
                    fields[1] = "7";
                lines[2] = fields.join('\t');
            }
            counts.resize(0);
            counts.write(lines.join('\n'));
            counts.close();
        }
        CDataFolder::Set(copy.toStdString());
        CCheckReportDialog report(*this, &frame);
        report.resize(1000, 620);
        report.show();
        Save(report, QStringLiteral("check-report.png"), 400);
        report.close();
        CDataFolder::Set(folder);
    }
    // The about box, with the version and the licence.
    {
        CAboutDlg about(&frame);
        about.show();
        Save(about, QStringLiteral("about.png"), 300);
        about.close();
    }
    // 使用说明 in the program's own help window.
    const QString index = CHelpManual().IndexPath();
    if (index.isEmpty()) {
        std::fprintf(stderr, "wug: 找不到使用说明\n");
        ++m_nFailures;
    } else {
        CHelpWindow help(QUrl::fromLocalFile(index));
        help.resize(1000, 700);
        help.show();
        Save(help, QStringLiteral("help-window.png"), 500);
        help.close();
    }
    // The question about a damaged file, naming the line: a copy of the
    // school whose teacher file is cut in the middle of a line.
    QTemporaryDir temporary;
    const QString copy = CopySchool(temporary);
    QFile teachers(QDir(copy).filePath(QString::fromUtf8(CTecher::kFileName)));
    if (teachers.open(QIODevice::ReadWrite)) {
        const QByteArray bytes = teachers.readAll();
        teachers.resize(bytes.lastIndexOf('\t', bytes.size() - 40));
        teachers.close();
    }
    CDataFolder::Set(copy.toStdString());
    {
        CMessageDialog question(&frame);
        SaveModal(QStringLiteral("damaged-question.png"), {});
        const CTecher read(question);
    }
    CDataFolder::Set(folder);
}
