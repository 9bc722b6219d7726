/*
 * Keeps placements as a stack on top of the owning element table: Push appends a record and Pop
 * copies out the last one and removes it.
 */
#include "engine/State_Stack.h"

#include "engine/State_Stack_Element.h"
#include "foundation/UserDialog.h"

#include <memory>
#include <new>

CState_Stack::CState_Stack(IUserDialog& dialog)
    : m_dialog(dialog)
{
}

bool CState_Stack::Push(int grade, int classNo, int day, int period, int subjectIndex,
                        int lessonNo)
{
    // The nothrow form gives null on failure, while growing the table in Append throws; both end
    // in the same report and false.
    std::unique_ptr<CState_Stack_Element> element(new (std::nothrow) CState_Stack_Element);
    if (!element) {
        m_dialog.Report("内存溢出,分配内存失败");
        return false;
    }
    element->m_nGradeNo = grade;
    element->m_nClassNo = classNo;
    element->m_nDayNo = day;
    element->m_nPeriodNo = period;
    element->m_nSubjectIndex = subjectIndex;
    element->m_nLessonNo = lessonNo;
    try {
        Append(std::move(element));
    } catch (const std::bad_alloc&) {
        m_dialog.Report("内存溢出,分配内存失败");
        return false;
    }
    return true;
}

bool CState_Stack::Pop(int& grade, int& classNo, int& day, int& period, int& subjectIndex,
                       int& lessonNo)
{
    // On an empty stack the output arguments are left untouched.
    if (GetCount() == 0)
        return false;
    const auto* top = At<CState_Stack_Element>(GetCount() - 1);
    grade = top->m_nGradeNo;
    classNo = top->m_nClassNo;
    day = top->m_nDayNo;
    period = top->m_nPeriodNo;
    subjectIndex = top->m_nSubjectIndex;
    lessonNo = top->m_nLessonNo;
    // Must follow the copies, since removing the element destroys what `top` points to.
    RemoveAt(GetCount() - 1);
    return true;
}
