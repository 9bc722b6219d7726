/*
 * Loads all the tables of a run in one construction and reports whether they can be used. Members
 * are built in the order of their declaration, not of this list: recovery, fingerprint, watch,
 * then the tables, which report through the watch.
 */
#include "engine/DataSet.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"

CDataSet::CDataSet(IUserDialog& dialog, IClock& clock)
    : m_recovery(CSchoolLock::Tidy(CDataFolder::Get()))
    , m_fingerprint(CDataFolder::Get())
    , m_watch(dialog)
    , classes(m_watch)
    , lessons(m_watch)
    , teachers(m_watch)
    , assignments(m_watch, clock)
    , subjectLimits(m_watch)
    , sexLimits(m_watch)
    , selfStudy(m_watch)
    , otherLimits(m_watch)
    , teacherTimes(m_watch)
    , fixedLessons(m_watch)
    , doubleLessons(m_watch)
    , teacherDayCaps(m_watch)
    , exclusiveTeachers(m_watch, teachers)
{
    // These two steps compare one table with another, so they wait until the classes and teachers
    // are read.
    fixedLessons.ResolveGrades(classes);
    teacherDayCaps.RefuseUnknownTeachers(teachers);
}

bool CDataSet::AllValid() const
{
    return classes.IsValid() && lessons.IsValid() && teachers.IsValid() && assignments.IsValid()
        && subjectLimits.IsValid() && sexLimits.IsValid() && selfStudy.IsValid()
        && otherLimits.IsValid() && teacherTimes.IsValid() && fixedLessons.IsValid()
        && doubleLessons.IsValid() && teacherDayCaps.IsValid() && exclusiveTeachers.IsValid();
}

std::vector<std::string> CDataSet::ReadProblems() const
{
    std::vector<std::string> problems = m_watch.Problems();
    // Keeps an empty result from hiding an invalid table about which the watch recorded nothing.
    if (problems.empty() && !AllValid())
        problems.emplace_back("有数据文件不能读入");
    return problems;
}

SSchoolTables CDataSet::Tables() const
{
    return {classes,   lessons,     teachers,     subjectLimits, sexLimits,
            selfStudy, otherLimits, teacherTimes, fixedLessons,  doubleLessons, teacherDayCaps,
            exclusiveTeachers};
}
