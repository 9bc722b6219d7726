#pragma once

#include "foundation/BaseElement.h"
#include "foundation/Vocabulary.h"

#include <string>

// One lesson slot of one class. Free when both texts are empty; occupied
// for the rules when the teacher is not empty.
struct SCourseCell {
    std::string TeacherId;
    std::string Subject;
    int Mark = 0; // 1: a permitted exchange partner of the adjustment; never saved
};

// The week of one class: cells [day 1..5][period 1..7]; index 0 is unused.
class CCourse_Element : public CBaseElement {
public:
    static constexpr int kDaySize = wug::kDayCount + 1;
    static constexpr int kPeriodSize = wug::kPeriodCount + 1;

    SCourseCell m_Cells[kDaySize][kPeriodSize];
    int m_nClassNo = 0;
    int m_nGradeNo = 0;

    SCourseCell& Cell(int day, int period) { return m_Cells[day][period]; }
    const SCourseCell& Cell(int day, int period) const { return m_Cells[day][period]; }
};
