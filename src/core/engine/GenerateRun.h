#pragma once

#include "engine/RunSettings.h"

// Builds the timetable of every class from nothing: a randomised
// depth-first walk over subjects, grades, lessons and classes that places
// one lesson at a time and backtracks one cell at a time, logging every
// step; then optimises, asks "是否存盘" and saves on Yes. Data that check
// calls a problem to fix is refused before the walk (CRunStart).
// Runs on the caller's thread; clearing the context's stop flag stops it.
SRunResult GenerateRun(const SRunOptions& options, const SRunContext& context);
