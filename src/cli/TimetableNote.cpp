#include "TimetableNote.h"

#include "foundation/SystemClock.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"
#include "timetable/LessonTally.h"

namespace wug::cli {

std::string IncompleteTimetableNote(const CCourse& course)
{
    CSystemClock clock;
    const CTecher_Course assignments(course.Dialog(), clock);
    if (!assignments.IsValid())
        return {};
    return SLessonTally::Of(course, assignments).IncompleteNote();
}

} // namespace wug::cli
