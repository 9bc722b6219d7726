#pragma once

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/FixedLessons.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/Teacher_Time_Limit.h"
#include "foundation/FileSetWriter.h"
#include "foundation/SystemClock.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"

#include <string>
#include <vector>

class IUserDialog;

// Every school and constraint table, each read from its file the way a run
// reads it.
class CDataSet {
    // What an interrupted write left in the folder is finished or undone
    // before anything is read (declared first, so done first).
    [[maybe_unused]] CFileSetWriter::ERecovery m_recovery;

public:
    explicit CDataSet(IUserDialog& dialog);

    // Every table was read (none missing, damaged and aborted, or unreadable).
    bool AllValid() const;

    // Reads every table as a run does, the messages and questions shown
    // through `dialog`, and tells what kept a file from being read whole:
    // missing, unreadable, or damaged whatever the answer (Ignore too).
    // Empty when a run may read its data.
    static std::vector<std::string> ReadProblems(IUserDialog& dialog);

    CSystemClock clock;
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
};
