#pragma once

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/FixedLessons.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/Teacher_Time_Limit.h"
#include "engine/DataFingerprint.h"
#include "foundation/FileSetWriter.h"
#include "foundation/ReadingWatch.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "timetable/SchoolTables.h"

#include <string>
#include <vector>

class IClock;
class IUserDialog;

// Every school and constraint table, each read once from its file the way a
// run reads it: what a run, its checks and its rules then judge by, and
// what check reports on.
class CDataSet {
    // What an interrupted write left in the folder is finished or undone
    // before anything is read (declared first, so done first).
    [[maybe_unused]] CFileSetWriter::ERecovery m_recovery;

public:
    // The messages and questions of the reading go to `dialog`; the
    // teaching assignments draw their random teachers by `clock`.
    CDataSet(IUserDialog& dialog, IClock& clock);
    CDataSet(const CDataSet&) = delete;
    CDataSet& operator=(const CDataSet&) = delete;

    // Every table was read (none missing, damaged and aborted, or unreadable).
    bool AllValid() const;
    // What kept a file from being read whole: missing, unreadable, or
    // damaged whatever the answer (Ignore too). Empty when a run may use
    // the data.
    std::vector<std::string> ReadProblems() const;
    // The files as they were when they were read, to tell at the save
    // whether another program changed them meanwhile.
    const CDataFingerprint& Fingerprint() const { return m_fingerprint; }
    // The tables the rules and the checks judge by.
    SSchoolTables Tables() const;

private:
    // Taken before any table is read: a file changed while it is read is
    // one changed since.
    CDataFingerprint m_fingerprint;
    CReadingWatch m_watch;

public:
    CClass_Num classes;
    CCourse_Num lessons;
    CTecher teachers;
    CTecher_Course assignments;
    CCourse_Limit subjectLimits;
    CSex_Limit sexLimits;
    CStudyOneself selfStudy;
    COther_Limit otherLimits;
    CTeacher_Time_Limit teacherTimes; // optional: missing is no fault
    CFixedLessons fixedLessons;       // optional: missing is no fault; grades resolved
    CDoubleLessons doubleLessons;     // optional: missing is no fault
    CTeacherDayCaps teacherDayCaps;   // optional: missing is no fault; its teachers known
    CExclusiveTeachers exclusiveTeachers; // optional: missing is no fault
};
