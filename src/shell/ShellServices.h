#pragma once

#include <functional>
#include <memory>

class IClock;
class QUrl;
class IUserDialog;
class QSettings;

// What the main window and the view are given from outside: the message
// boxes, the clock of each run, the pause between the steps of a run and
// the time a generation run's completion stage may take. The program uses
// its own message boxes, the system clock, 10 ms and 120 s (or the time
// given with --time-limit); the tests and the screenshot tour put in
// scripted answers, a seeded clock and no pause.
struct SShellServices {
    IUserDialog* dialog = nullptr; // none: the program's message boxes
    std::function<std::unique_ptr<IClock>()> runClock; // none: the system clock
    int pauseMs = 10;
    int timeLimitSeconds = 120; // 0: no limit
    std::function<bool(const QUrl&)> openUrl; // none: QDesktopServices::openUrl
    // Where the window's choices are remembered (适合窗口); none: they
    // start as the defaults every time.
    QSettings* settings = nullptr;
};
