#include "ScreenshotTour.h"

#include "CommandIds.h"
#include "MainFrm.h"
#include "wugView.h"

#include "foundation/SeededClock.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QTimer>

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
    // Press on the lesson of Monday, period 2, and drag it towards a partner.
    QWidget* viewport = view.viewport();
    const QPoint source = view.ViewportPoint(891 + 148, 600 + 150 + 75);
    QMouseEvent press(QEvent::MouseButtonPress, source, viewport->mapToGlobal(source),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QPoint target = source + QPoint(60, 40);
    CCourse_Element* element = nullptr;
    if (view.Course().FindTimetable(1, 1, element))
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period)
                if (element->Cell(day, period).Mark != 0 && target == source + QPoint(60, 40))
                    target = view.ViewportPoint(891 + 297 * (day - 1) + 200,
                                                600 + 150 * (period <= 4 ? period - 1 : period)
                                                    + 100);
    QMouseEvent move(QEvent::MouseMove, target, viewport->mapToGlobal(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    Save(frame, QStringLiteral("adjust-marks.png"));
    QMouseEvent release(QEvent::MouseButtonRelease, source, viewport->mapToGlobal(source),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);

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
    frame.close();
    return m_nFailures == 0 ? 0 : 1;
}
