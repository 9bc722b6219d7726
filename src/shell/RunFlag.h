#pragma once

#include <atomic>

// 1 while the current run may go on, 0 once a stop has been asked for. The
// start commands set it, the stop button and closing the window clear it,
// and a run reads it before every step.
extern std::atomic<int> g_bRunning;
