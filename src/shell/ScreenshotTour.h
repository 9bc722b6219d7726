#pragma once

#include "foundation/UserDialog.h"

#include <QString>

#include <functional>

class CMainFrame;
class QWidget;

// Takes the pictures of the documentation: the window after start-up, the
// live log of a run, the whole log, a class page, a teacher page, the
// adjustment page with its marks and the print preview. Runs on the data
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
    void Choose(CMainFrame& frame, int grade, int classNo);

    QString m_Folder;
    int m_nFailures = 0;
};
