#include "SchoolData.h"

bool SSchoolData::Has(ESchoolFile file) const
{
    switch (file) {
    case ESchoolFile::ClassCounts: return classes.has_value();
    case ESchoolFile::LessonCounts: return lessons.has_value();
    case ESchoolFile::Teachers: return teachers.has_value();
    case ESchoolFile::Assignments: return assignments.has_value();
    case ESchoolFile::SelfStudy: return selfStudy.has_value();
    case ESchoolFile::SubjectPeriods: return subjectPeriods.has_value();
    case ESchoolFile::Gender: return gender.has_value();
    case ESchoolFile::OtherLimits: return otherLimits.has_value();
    case ESchoolFile::DoubleLessons: return doubleLessons.has_value();
    case ESchoolFile::TeacherDayCaps: return teacherDayCaps.has_value();
    case ESchoolFile::ExclusiveTeachers: return exclusiveTeachers.has_value();
    }
    return false;
}

std::optional<SGridFileContent>& SSchoolData::Grid(ESchoolFile file)
{
    switch (file) {
    case ESchoolFile::SelfStudy: return selfStudy;
    case ESchoolFile::SubjectPeriods: return subjectPeriods;
    default: return gender;
    }
}

const std::optional<SGridFileContent>& SSchoolData::Grid(ESchoolFile file) const
{
    return const_cast<SSchoolData*>(this)->Grid(file);
}
