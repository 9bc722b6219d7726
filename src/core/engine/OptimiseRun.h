#pragma once

#include "engine/RunSettings.h"

// Improves the timetable saved in COURSE.txt by the optimiser's exchanges,
// asks "是否存盘" and saves on Yes.
SRunResult OptimiseRun(const SRunSettings& settings);
