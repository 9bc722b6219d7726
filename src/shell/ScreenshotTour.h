#pragma once

#include "foundation/UserDialog.h"

#include <QEvent>
#include <QPoint>
#include <QString>

#include <functional>

class CMainFrame;
class CWugView;
class QTemporaryDir;
class QWidget;

// Takes the pictures of the documentation: the window after start-up, the
// live log of a run, the whole log, a class page, a teacher page, the
// adjustment page with its marks and a refusal's words, the holding area,
// the print preview and the print dialog with 按编号, the check report,
// the about box, the help window and the question about a damaged file. Runs on the data
// folder already fixed, answers Yes to "是否存盘" itself, and generates with
// a seeded clock so that the pictures come out the same each time.
class CScreenshotTour : public IUserDialog {
public:
    explicit CScreenshotTour(const QString& folder);

    // Takes every picture; 0 when all were written.
    int Run();

    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

private:
    // Waits for the window to settle and writes its picture.
    bool Save(QWidget& widget, const QString& name, int settleMs = 150);
    static void Wait(int ms);
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // The modal window opened next is taken (after `prepare`), then closed.
    void SaveModal(const QString& name, const std::function<void(QWidget&)>& prepare);
    // The data folder copied into `into`, as 示例学校/database.
    static QString CopySchool(const QTemporaryDir& into);
    static void SendMouse(QWidget& widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons);
    // The middle of a cell of the class page, in the view's pixels.
    static QPoint CellPoint(CWugView& view, int day, int period);
    void Choose(CMainFrame& frame, int grade, int classNo);
    void TakeAdjustment(CMainFrame& frame, CWugView& view);
    void TakeDialogs(CMainFrame& frame);

    QString m_Folder;
    int m_nFailures = 0;
};
