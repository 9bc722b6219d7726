#pragma once

#include "schooldata/FieldLineFile.h"

#include <string>
#include <vector>

class CClass_Num;
class IUserDialog;

// One lesson that keeps its period whatever a run does.
struct SFixedLesson {
    std::string gradeName;
    int classNo = 0;
    int day = 0;
    int period = 0;
    std::string subject;
    std::string teacherId;
    int line = 0;  // where it stands in the file, 0 when not read from it
    int grade = 0; // the grade's number by the class counts, 0 when unknown

    // The same lesson, wherever it was read from.
    bool SameLesson(const SFixedLesson& other) const
    {
        return gradeName == other.gradeName && classNo == other.classNo && day == other.day
            && period == other.period && subject == other.subject && teacherId == other.teacherId;
    }
    bool SameCell(const std::string& otherGrade, int otherClass, int otherDay, int otherPeriod) const
    {
        return gradeName == otherGrade && classNo == otherClass && day == otherDay
            && period == otherPeriod;
    }
};

// The fixed lessons, read from GDKC.txt and written back to it: the one
// home of that file. The file is optional: without it nothing is fixed.
// Each data line is one lesson: grade name, class number, day (1 to 5),
// period (1 to 7), subject and teacher number, each enclosed in tabs.
class CFixedLessons {
public:
    static constexpr const char* kFileName = "GDKC.txt";
    static constexpr int kLineLimit = 9999;
    static constexpr CFieldLineFile kFile {"<gdkc>", "</gdkc>", 6};

    explicit CFixedLessons(IUserDialog& dialog);
    CFixedLessons(const CFixedLessons&) = delete;
    CFixedLessons& operator=(const CFixedLessons&) = delete;

    // Reads the file afresh by the tagged reading procedure (the damaged-file
    // question when "</gdkc>" is not met, or a line that is not blank has
    // fewer than six fields). A file that is absent is no fault and says
    // nothing; one that is there but cannot be read whole is a fault.
    // Numbers that are not numbers read as 0, for the checks to name.
    void Load();
    bool IsValid() const { return m_bValid; }
    // Whether the file was there when it was read.
    bool IsPresent() const { return m_bPresent; }

    const std::vector<SFixedLesson>& Lessons() const { return m_Lessons; }
    // The lesson fixed in that cell, or null.
    const SFixedLesson* Find(const std::string& gradeName, int classNo, int day, int period) const;
    // Fixes a lesson in its cell, in place of one fixed there before.
    void Add(const SFixedLesson& lesson);
    // Frees the cell; false when nothing was fixed there.
    bool Remove(const std::string& gradeName, int classNo, int day, int period);
    // Fills in every lesson's grade number from the grade names.
    CFixedLessons& ResolveGrades(const CClass_Num& classes);

    // The file's text for the lessons, each line ending in a line feed.
    static std::string Format(const std::vector<SFixedLesson>& lessons);
    // Writes the lessons into the data folder's GDKC.txt at once (a
    // temporary file renamed over the old one); failures are reported.
    bool Store() const;

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    std::vector<SFixedLesson> m_Lessons;
};
