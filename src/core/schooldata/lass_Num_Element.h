#pragma once

#include "foundation/BaseElement.h"

#include <string>

// One grade of the class count table.
class Class_Num_Element : public CBaseElement {
public:
    std::string m_LiberalArtsList; // e.g. "9,10"; empty for grades 1 to 4
    int m_nClassCount = 0;
    std::string m_GradeName;
    int m_nGradeNo = 0;
};
