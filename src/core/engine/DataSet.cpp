#include "engine/DataSet.h"

#include "foundation/DataFolder.h"
#include "foundation/ReadingWatch.h"
#include "foundation/SchoolLock.h"

CDataSet::CDataSet(IUserDialog& dialog)
    : m_recovery(CSchoolLock::Tidy(CDataFolder::Get()))
    , classes(dialog)
    , lessons(dialog)
    , teachers(dialog)
    , assignments(dialog, clock)
    , subjectLimits(dialog)
    , sexLimits(dialog)
    , selfStudy(dialog)
    , otherLimits(dialog)
    , teacherTimes(dialog)
    , fixedLessons(dialog)
    , doubleLessons(dialog)
{
    fixedLessons.ResolveGrades(classes);
}

bool CDataSet::AllValid() const
{
    return classes.IsValid() && lessons.IsValid() && teachers.IsValid() && assignments.IsValid()
        && subjectLimits.IsValid() && sexLimits.IsValid() && selfStudy.IsValid()
        && otherLimits.IsValid() && teacherTimes.IsValid() && fixedLessons.IsValid()
        && doubleLessons.IsValid();
}

std::vector<std::string> CDataSet::ReadProblems(IUserDialog& dialog)
{
    CReadingWatch watch(dialog);
    const CDataSet data(watch);
    std::vector<std::string> problems = watch.Problems();
    if (problems.empty() && !data.AllValid())
        problems.emplace_back("有数据文件不能读入");
    return problems;
}
