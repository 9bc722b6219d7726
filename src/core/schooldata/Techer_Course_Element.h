#pragma once

#include "foundation/BaseElement.h"

#include <string>

// One teaching assignment: a teacher gives a subject to a class so many
// lessons a week. `m_nPlaced` counts the lessons placed by the current run.
class CTecher_Course_Element : public CBaseElement {
public:
    int m_nPlaced = 0;
    int m_nWeekly = 0;
    std::string m_Subject;
    int m_nClassNo = 0;
    int m_nGradeNo = 0;
    std::string m_TeacherName;
    std::string m_TeacherId;
    int m_nFileLine = 0; // where the assignment stands in its file, for messages

    int Remaining() const { return m_nWeekly - m_nPlaced; }
};
