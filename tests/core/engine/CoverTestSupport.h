/*
 * Builds a small school on disk, loads it into a course and a calendar, and offers short makers
 * for dates, absences and records. A test first fills `school` and `lessons`, then calls Build,
 * then takes a Situation. Absences and records are read only by Situation, so they may be added
 * before or after Build. A test that changes the records takes another Situation to see the
 * effect.
 */
#pragma once

#include "engine/CoverLesson.h"
#include "engine/CoverSituation.h"
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolCalendar.h"
#include "schooldata/SchoolDate.h"
#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace cover_test {

using namespace school_files;

// Throws on text that does not parse, so a mistyped date stops the test instead of passing as a
// default date.
inline SSchoolDate D(const char* text)
{
    SSchoolDate date;
    if (!SSchoolDate::Parse(text, date))
        throw std::invalid_argument(text);
    return date;
}

// 2027-03-08 is a Monday.
inline const char* const kMonday = "2027-03-08";

// Both ends belong to the absence; passing the same date twice makes it a single day.
inline SAbsence Away(const char* from, const char* to, const std::string& teacher, std::vector<int> periods)
{
    SAbsence absence;
    absence.from = D(from);
    absence.to = D(to);
    absence.teacherId = teacher;
    absence.periods = std::move(periods);
    absence.reason = "病假";
    return absence;
}

// The period comes before grade and class here, while SLesson has it after them. The record is not
// checked against the timetable, which lets tests describe lessons that do not exist. otherPeriod
// takes effect only together with otherDate.
inline SCoverRecord Cover(const char* date, int period, int grade, int classNo, const std::string& subject,
                          const std::string& teacher, const std::string& cover,
                          ECoverKind kind = ECoverKind::Substitute, const char* otherDate = nullptr,
                          int otherPeriod = 0)
{
    SCoverRecord record;
    record.date = D(date);
    record.period = period;
    record.grade = grade;
    record.classNo = classNo;
    record.subject = subject;
    record.teacherId = teacher;
    record.coverId = cover;
    record.kind = kind;
    if (otherDate) {
        record.otherDate = D(otherDate);
        record.otherPeriod = otherPeriod;
    }
    return record;
}

// A school of three classes (初一(1), 初一(2), 初二(1)) and six teachers,
// no binding constraint, an empty timetable to which tests add lessons;
// no absence, no record, the calendar without XL.txt. Its parts are
// public: the tables of cases set them up.
class CoverTest : public ::testing::Test {
public:
    CoverTest()
    {
        school.classes = {2, 1, 0, 0, 0, 0};
        school.lessons["数学"] = {5, 5, 5, 5, 5, 5, 5, 5};
        school.lessons["语文"] = {6, 6, 6, 6, 6, 6, 6, 6};
        school.lessons["英语"] = {4, 4, 4, 4, 4, 4, 4, 4};
        // Tests reach into this list by position: teachers[4] is T5.
        school.teachers = {{"T1", "王芳", 1990, "女"}, {"T2", "李雷", 1990, "男"},
                           {"T3", "张伟", 1990, "男"}, {"T4", "赵敏", 1990, "女"},
                           {"T5", "孙强", 1990, "男"}, {"T6", "周丽", 1990, "女"}};
    }

    // The school's files written and read; `lessons` set in the timetable.
    void Build()
    {
        // The files must be written before the course is constructed, as it reads them. Lessons
        // added to `lessons` after this call do not reach the course.
        WriteSchool(folder, school);
        folder.Write(CCourse::kFileName, kEmptyTimetable);
        dialog.Clear();
        course = std::make_unique<CCourse>(dialog, clock);
        for (const auto& l : lessons)
            course->SetLesson(l.grade, l.classNo, l.day, l.period, l.teacher, l.subject);
        calendar = std::make_unique<CSchoolCalendar>(dialog);
    }

    CCoverSituation Situation() const { return CCoverSituation(*course, *calendar, absences, records); }

    struct SLesson {
        int grade;
        int classNo;
        int day;
        int period;
        std::string teacher;
        std::string subject;
    };

    static SCoverLesson Lesson(const char* date, int grade, int classNo, const std::string& subject,
                               const std::string& teacher, std::vector<int> periods)
    {
        return SCoverLesson {D(date), grade, classNo, subject, teacher, std::move(periods)};
    }

    // Declared ahead of course and calendar, so the folder, dialog and clock are destroyed after
    // the objects that were built on them.
    CTempDataFolder folder;
    CScriptedDialog dialog;
    CFakeClock clock;
    SSchool school;
    std::vector<SLesson> lessons;
    std::unique_ptr<CCourse> course;
    std::unique_ptr<CSchoolCalendar> calendar;
    std::vector<SAbsence> absences;
    std::vector<SCoverRecord> records;
};

} // namespace cover_test
