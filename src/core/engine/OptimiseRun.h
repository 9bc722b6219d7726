#pragma once

#include "engine/RunSettings.h"

class CDataSet;

// Improves the timetable saved in COURSE.txt by the optimiser's exchanges,
// asks "是否存盘" and saves on Yes. Refused, with the reasons logged and
// nothing asked or written, when a data file cannot be read whole, the
// timetable was read damaged, check finds a problem to fix, or the
// timetable breaks a rule of the data as it is now.
SRunResult OptimiseRun(const SRunOptions& options, const SRunContext& context);
// The same on the tables the caller has read (with the context's dialog).
SRunResult OptimiseRun(const CDataSet& data, const SRunOptions& options, const SRunContext& context);
