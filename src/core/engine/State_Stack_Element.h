#pragma once

#include "foundation/BaseElement.h"

// One placed cell of a generation run and the point of the walk it belongs to.
class CState_Stack_Element : public CBaseElement {
public:
    int m_nPeriodNo = 0;
    int m_nDayNo = 0;
    int m_nClassNo = 0;
    int m_nLessonNo = 0;
    int m_nGradeNo = 0;
    int m_nSubjectIndex = 0;
};
