#pragma once

#include "engine/RunSettings.h"

class CDataSet;

// Builds the timetable of every class from nothing: a randomised
// depth-first walk over subjects, grades, lessons and classes that places
// one lesson at a time and backtracks one cell at a time, logging every
// step; then optimises, asks "是否存盘" and saves on Yes. Data that check
// calls a problem to fix is refused before the walk (CRunStart).
// Runs on the caller's thread; clearing the context's stop flag stops it.
// Reads every table once, after the live log is shown.
SRunResult GenerateRun(const SRunOptions& options, const SRunContext& context);
// The same on the tables the caller has read, with the context's dialog
// and clock; the run counts its lessons on their teaching assignments.
SRunResult GenerateRun(CDataSet& data, const SRunOptions& options, const SRunContext& context);
