#pragma once

#include <functional>
#include <memory>

class IClock;
class IUserDialog;

// What the main window and the view are given from outside: the message
// boxes, the clock of each run and the pause between the steps of a run.
// The program uses its own message boxes, the system clock and 10 ms; the
// tests and the screenshot tour put in scripted answers, a seeded clock
// and no pause.
struct SShellServices {
    IUserDialog* dialog = nullptr; // none: the program's message boxes
    std::function<std::unique_ptr<IClock>()> runClock; // none: the system clock
    int pauseMs = 10;
};
