#pragma once

#include <string>

class CCourse;

namespace wug::cli {

// The line that tells the timetable is incomplete ("课程表不完整: 还有N节课
// 未排"), counted against the teaching assignments (JSRKWH.txt, reported
// through the course's dialog when it cannot be read); empty when the
// timetable holds every lesson or there are no assignments to count by.
std::string IncompleteTimetableNote(const CCourse& course);

} // namespace wug::cli
