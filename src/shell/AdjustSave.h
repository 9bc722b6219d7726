#pragma once

#include <functional>

class CCourse;

// The save of a change made by hand on the adjustment page: COURSE.txt
// written at once, without a numbered copy of the old file, and only when
// the timetable keeps every rule (what it breaks is said through the
// course's dialog); one that only lacks lessons is written as it is. A
// change that is not saved is taken back at once, so that memory stays
// what the file holds.
class CAdjustSave {
public:
    // Runs the save (under the school's lock); false when it did not save.
    using Guard = std::function<bool(const std::function<bool()>& save)>;

    // True when saved; otherwise `takeBack` has been called.
    static bool SaveOrTakeBack(CCourse& course, const Guard& guard, const std::function<void()>& takeBack);
};
