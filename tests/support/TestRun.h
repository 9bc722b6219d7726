#pragma once

#include "engine/RunSettings.h"

#include <atomic>

// A run as a test sets it up: its options, and each part of its context
// pointed where the test wants it, the stop flag at one of the test's own.
// A copy points at the same ones.
struct STestRun : SRunOptions {
    IRunViewer* viewer = nullptr;
    IUserDialog* dialog = nullptr;
    IClock* clock = nullptr;
    const std::atomic<int>* running = nullptr;

    SRunContext Context() const { return SRunContext(*dialog, *clock, *running, viewer); }
};
