#include "DataSet.h"

CDataSet::CDataSet(IUserDialog& dialog)
    : classes(dialog)
    , lessons(dialog)
    , teachers(dialog)
    , assignments(dialog, clock)
    , subjectLimits(dialog)
    , sexLimits(dialog)
    , selfStudy(dialog)
    , otherLimits(dialog)
{
}

bool CDataSet::AllValid() const
{
    return classes.IsValid() && lessons.IsValid() && teachers.IsValid() && assignments.IsValid()
        && subjectLimits.IsValid() && sexLimits.IsValid() && selfStudy.IsValid()
        && otherLimits.IsValid();
}
