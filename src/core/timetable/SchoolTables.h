#pragma once

class CClass_Num;
class CCourse_Limit;
class CCourse_Num;
class CDoubleLessons;
class CExclusiveTeachers;
class CFixedLessons;
class COther_Limit;
class CSex_Limit;
class CStudyOneself;
class CTecher;
class CTeacher_Time_Limit;
class CTeacherDayCaps;

// The school and constraint tables a timetable is judged by, each as its
// owner read it once (a run's data set, or the view's timetable model):
// handed to whatever judges by them all, so that none reads them again.
// The owner keeps them alive; the fixed lessons' grades are resolved.
struct SSchoolTables {
    const CClass_Num& classes;
    const CCourse_Num& lessons;
    const CTecher& teachers;
    const CCourse_Limit& subjectLimits;
    const CSex_Limit& sexLimits;
    const CStudyOneself& selfStudy;
    const COther_Limit& otherLimits;
    const CTeacher_Time_Limit& teacherTimes;
    const CFixedLessons& fixedLessons;
    const CDoubleLessons& doubleLessons;
    const CTeacherDayCaps& teacherDayCaps;
    const CExclusiveTeachers& exclusiveTeachers;
};
