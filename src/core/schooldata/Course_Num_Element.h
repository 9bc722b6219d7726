#pragma once

#include "foundation/BaseElement.h"

#include <string>

// Weekly lessons of one subject in one grade.
class CCourse_Num_Element : public CBaseElement {
public:
    int m_nLiberalArtsLessons = 0; // 高二/高三 liberal-arts stream; 0 for grades 1 to 4
    int m_nLessons = 0;            // the grade, or its science stream
    int m_nGradeNo = 0;
    std::string m_Subject;
    int m_nFileLine = 0; // the subject's line in its file, for messages
};
