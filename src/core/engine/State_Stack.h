#pragma once

#include "foundation/Base.h"

class IUserDialog;

// The placements of a generation run in the order they were made; the last
// element is the top.
class CState_Stack : public CBase {
public:
    explicit CState_Stack(IUserDialog& dialog);

    bool Push(int grade, int classNo, int day, int period, int subjectIndex, int lessonNo);
    bool Pop(int& grade, int& classNo, int& day, int& period, int& subjectIndex, int& lessonNo);

private:
    IUserDialog& m_dialog;
};
