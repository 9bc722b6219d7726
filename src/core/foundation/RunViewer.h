#pragma once

#include <string>

// What a run shows while it works: the live progress log of the view.
// Calls come from the run's own thread; an implementation hands them to
// its user-interface thread in order.
class IRunViewer {
public:
    virtual ~IRunViewer() = default;
    // 100 at the start of a run (the live log), 1 at its end.
    virtual void SetMode(int mode) = 0;
    // 0: the live log starts; 1: the line just added is shown; 2: the run is over.
    virtual void ShowProgress(int stage) = 0;
    // Appends one formatted line ("<font color=%d>%s</font>\r\n") to the log
    // and makes it the current line.
    virtual void AddLogLine(const std::string& line) = 0;
    // The run is over (the stop button goes); returns once that is handled.
    virtual void RunEnded() = 0;
};
