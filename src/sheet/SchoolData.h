#pragma once

#include "constraints/DoubleLessons.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/GridFile.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/OtherLimitFile.h"
#include "schooldata/ClassCountFile.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The school's data files: eight, and the optional double lessons and
// teacher day caps.
enum class ESchoolFile {
    ClassCounts,    // BJSWH.txt
    LessonCounts,   // KSWH.txt
    Teachers,       // JSDAWH.txt
    Assignments,    // JSRKWH.txt
    SelfStudy,      // ZCKYS.txt
    SubjectPeriods, // KMKCYS.txt
    Gender,         // XBYS.txt
    OtherLimits,    // QTYS.txt
    DoubleLessons,  // LTYS.txt, optional: no sheet when there is no file
    TeacherDayCaps,  // JSRKL.txt, optional likewise
    ExclusiveTeachers // JSHC.txt, optional: no sheet when there is no file
};
inline constexpr std::array kSchoolFiles {
    ESchoolFile::ClassCounts, ESchoolFile::LessonCounts, ESchoolFile::Teachers,
    ESchoolFile::Assignments, ESchoolFile::SelfStudy,    ESchoolFile::SubjectPeriods,
    ESchoolFile::Gender,      ESchoolFile::OtherLimits,    ESchoolFile::DoubleLessons,
    ESchoolFile::TeacherDayCaps,
    ESchoolFile::ExclusiveTeachers};

// One line of JSDAWH.txt, as texts.
struct STeacherRecord {
    std::string id;
    std::string name;
    std::string birthYear;
    std::string sex;

    bool operator==(const STeacherRecord&) const = default;
};

// One line of JSRKWH.txt, as texts: the grade by its name, the class as
// "3班".
struct SAssignmentRecord {
    std::string teacherId;
    std::string teacherName;
    std::string grade;
    std::string classText;
    std::string subject;
    std::string lessons;

    bool operator==(const SAssignmentRecord&) const = default;
};

// What the school's data files hold, one member per file; a member is
// empty when its file was not read (or its sheet is not in a workbook).
struct SSchoolData {
    std::optional<SClassCounts> classes;
    // One row of the eight lesson-count columns per entry of the subject
    // list (the last, empty subject included), as texts.
    std::optional<std::vector<std::vector<std::string>>> lessons;
    std::optional<std::vector<STeacherRecord>> teachers;
    std::optional<std::vector<SAssignmentRecord>> assignments;
    std::optional<SGridFileContent> selfStudy;
    std::optional<SGridFileContent> subjectPeriods;
    std::optional<SGridFileContent> gender;
    std::optional<COtherLimitFile::Values> otherLimits;
    std::optional<CDoubleLessons::SContent> doubleLessons;
    std::optional<CTeacherDayCaps::SContent> teacherDayCaps;
    std::optional<CExclusiveTeachers::SContent> exclusiveTeachers;

    // Whether the member of `file` holds something.
    bool Has(ESchoolFile file) const;
    // The member of a period-grid constraint file (ZCKYS.txt, KMKCYS.txt,
    // XBYS.txt); that of XBYS.txt for any other file.
    std::optional<SGridFileContent>& Grid(ESchoolFile file);
    const std::optional<SGridFileContent>& Grid(ESchoolFile file) const;
};
