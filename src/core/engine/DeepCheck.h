#pragma once

#include "engine/RunSettings.h"

#include <functional>
#include <string>

class CDataSet;

// The check that only the complete search can make: whether the school in
// the data folder, its fixed lessons placed and nothing else, has a
// complete timetable at all under the placement rules, and when it has
// none, the smallest change of the clerk's settings that would give one.
// Within the options' time limit (0: none) and until the context's stop
// flag is cleared; every line it has to say goes to `say`, a progress line about
// every second among them.
class CDeepCheck {
public:
    enum class EVerdict { TimetableExists, NoTimetable, Undecided, Refused };
    using Say = std::function<void(const std::string&)>;

    // On the tables as the caller read them (their assignments count the
    // fixed lessons placed), with the context's dialog and clock.
    CDeepCheck(CDataSet& data, const SRunOptions& options, const SRunContext& context);
    EVerdict Run(const Say& say);

private:
    CDataSet& m_data;
    SRunOptions m_options;
    SRunContext m_context;
};
