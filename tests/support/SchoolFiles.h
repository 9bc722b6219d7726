#pragma once

#include "foundation/Vocabulary.h"
#include "support/TempDataFolder.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The data files of a small school, written the way the forms store them,
// for tests of the timetable and of the runs. Every constraint is off
// unless the test switches it on.
namespace school_files {

using Slot = std::pair<int, int>; // day, period
using Slots = std::set<Slot>;

struct STeacher {
    std::string id;
    std::string name;
    int birthYear = 1990;
    std::string sex = "男";
};

struct SAssignment {
    std::string id;
    std::string name;
    int grade = 1;
    int classNo = 1;
    std::string subject;
    int weekly = 0;
};

struct SOtherLimits {
    int ageLevel = 0;
    int peLevel = 0;
    int musicLevel = 0;
    int femaleAge = 55;
    int femaleLessons = 4;
    int maleAge = 58;
    int maleLessons = 4;
    int peSchoolMax = 99;
    int peGradeMax = 99;
    int musicSchoolMax = 99;
};

struct SSchool {
    std::array<int, 6> classes {1, 0, 0, 0, 0, 0};
    std::string liberal5;
    std::string liberal6;
    // Weekly lessons per subject in the eight columns 初一 … 高三(文).
    std::map<std::string, std::array<int, 8>> lessons;
    std::vector<STeacher> teachers;
    std::vector<SAssignment> assignments;
    int subjectLevel = 0;
    std::map<std::string, Slots> allowed; // subject: the only periods it may use
    int sexLevel = 0;
    Slots maleForbidden;
    Slots femaleForbidden;
    SOtherLimits other;
    // JSSJYS.txt, written only when the level is set: teacher number and
    // his blocked periods, in order.
    std::optional<int> teacherTimeLevel;
    std::vector<std::pair<std::string, Slots>> blocked;
    // GDKC.txt, written only when there are some: its data lines' fields
    // (grade name, class, day, period, subject, teacher number).
    std::vector<std::vector<std::string>> fixed;
    // LTYS.txt, written only when the level is set: doubles a week by
    // subject in the eight columns, and the periods a break follows.
    std::optional<int> doubleLevel;
    std::map<std::string, std::array<int, 8>> doubles;
    std::vector<int> breaks;
    // JSRKL.txt, written only when the level is set: the school's most
    // lessons a day and in a row (0: no cap), and teachers' own (number,
    // day, row).
    std::optional<int> dayCapLevel;
    int dayCap = 0;
    int rowCap = 0;
    std::vector<std::tuple<std::string, int, int>> teacherDayCaps;
    // JSHC.txt, written only when the level is set: pairs of teacher
    // numbers who never teach at the same period.
    std::optional<int> exclusiveLevel;
    std::vector<std::pair<std::string, std::string>> exclusive;
};

inline std::string GradeName(int grade)
{
    return wug::SplitList(wug::GradeList)[static_cast<std::size_t>(grade - 1)];
}

inline std::string GridSection(const std::string& name, const std::string& word,
                               const Slots& marked)
{
    std::string text = "<" + name + ">\n";
    for (int period = 1; period <= 7; ++period) {
        text += "\t" + wug::PeriodName(period) + "\t";
        for (int day = 1; day <= 5; ++day)
            text += (marked.count({day, period}) ? word : std::string()) + "\t";
        text += "\n";
    }
    return text + "</" + name + ">\n";
}

inline std::string LevelSection(int level)
{
    return "<Level>\n" + std::to_string(level) + "\n</Level>\n";
}

inline std::string ClassFile(const SSchool& s)
{
    std::string text = "<jsda>\n";
    for (int count : s.classes)
        text += std::to_string(count) + "\n";
    return text + s.liberal5 + "\n" + s.liberal6 + "\n</jsda>";
}

inline std::string LessonFile(const SSchool& s)
{
    std::string text = "<ksinfo>\n";
    for (const auto& subject : wug::SplitList(wug::SubjectList)) {
        const auto found = s.lessons.find(subject);
        for (int column = 0; column < 8; ++column)
            text += "\t" + std::to_string(found == s.lessons.end() ? 0 : found->second[column]);
        text += "\t\n";
    }
    return text + "</ksinfo>\n";
}

inline std::string TeacherFile(const SSchool& s)
{
    std::string text = "<techerinfo>\n";
    for (const auto& t : s.teachers)
        text += "\t" + t.id + "\t" + t.name + "\t" + std::to_string(t.birthYear) + "\t" + t.sex
            + "\t\n";
    return text + "</techerinfo>\n";
}

inline std::string AssignmentFile(const SSchool& s)
{
    std::string text = "<techerkc>\n";
    for (const auto& a : s.assignments)
        text += "\t" + a.id + "\t" + a.name + "\t" + GradeName(a.grade) + "\t"
            + std::to_string(a.classNo) + "班\t" + a.subject + "\t" + std::to_string(a.weekly)
            + "\t\n";
    return text + "</techerkc>\n";
}

inline std::string SubjectLimitFile(const SSchool& s)
{
    std::string text = "<kmks>\n" + LevelSection(s.subjectLevel);
    for (const auto& [subject, slots] : s.allowed)
        text += GridSection(subject, "允许", slots);
    return text + "</kmks>\n";
}

inline std::string SexLimitFile(const SSchool& s)
{
    return "<xbys>\n" + LevelSection(s.sexLevel) + GridSection("男", "禁止", s.maleForbidden)
        + GridSection("女", "禁止", s.femaleForbidden) + "</xbys>\n";
}

inline std::string SelfStudyFile()
{
    return "<zxkys>\n" + LevelSection(0) + GridSection("zxk", "自习课", {}) + "</zxkys>\n";
}

inline std::string TeacherTimeFile(const SSchool& s)
{
    std::string text = "<jssjys>\n" + LevelSection(s.teacherTimeLevel.value_or(-1));
    for (const auto& [id, slots] : s.blocked)
        text += GridSection(id, "禁止", slots);
    return text + "</jssjys>\n";
}

inline std::string FixedLessonFile(const SSchool& s)
{
    std::string text = "<gdkc>\n";
    for (const auto& fields : s.fixed) {
        text += "\t";
        for (const auto& field : fields)
            text += field + "\t";
        text += "\n";
    }
    return text + "</gdkc>\n";
}

inline std::string DoubleLessonFile(const SSchool& s)
{
    std::string text = "<ltys>\n" + LevelSection(s.doubleLevel.value_or(0)) + "<count>\n";
    for (const auto& [subject, counts] : s.doubles) {
        text += "\t" + subject + "\t";
        for (int count : counts)
            text += std::to_string(count) + "\t";
        text += "\n";
    }
    text += "</count>\n<break>\n";
    for (int period : s.breaks)
        text += "\t" + std::to_string(period) + "\t\n";
    return text + "</break>\n</ltys>\n";
}

inline std::string TeacherDayCapFile(const SSchool& s)
{
    std::string text = "<jsrkl>\n" + LevelSection(s.dayCapLevel.value_or(0));
    text += "\t每天最多\t" + std::to_string(s.dayCap) + "\t\n\t连续最多\t" + std::to_string(s.rowCap) + "\t\n";
    for (const auto& [id, day, row] : s.teacherDayCaps)
        text += "\t" + id + "\t" + std::to_string(day) + "\t" + std::to_string(row) + "\t\n";
    return text + "</jsrkl>\n";
}

inline std::string ExclusiveTeacherFile(const SSchool& s)
{
    std::string text = "<jshc>\n" + LevelSection(s.exclusiveLevel.value_or(0));
    for (const auto& [first, second] : s.exclusive)
        text += "\t" + first + "\t" + second + "\t\n";
    return text + "</jshc>\n";
}

inline std::string OtherLimitFile(const SOtherLimits& o)
{
    std::string text = "<qtys>\n";
    for (int value : {o.ageLevel, o.peLevel, o.musicLevel, o.femaleAge, o.femaleLessons,
                      o.maleAge, o.maleLessons, o.peSchoolMax, o.peGradeMax, o.musicSchoolMax})
        text += std::to_string(value) + "\n";
    return text + "</qtys>\n";
}

// Writes the eight school and constraint files (not COURSE.txt).
inline void WriteSchool(const CTempDataFolder& folder, const SSchool& s)
{
    folder.Write("BJSWH.txt", ClassFile(s));
    folder.Write("KSWH.txt", LessonFile(s));
    folder.Write("JSDAWH.txt", TeacherFile(s));
    folder.Write("JSRKWH.txt", AssignmentFile(s));
    folder.Write("KMKCYS.txt", SubjectLimitFile(s));
    folder.Write("XBYS.txt", SexLimitFile(s));
    folder.Write("ZCKYS.txt", SelfStudyFile());
    folder.Write("QTYS.txt", OtherLimitFile(s.other));
    if (s.teacherTimeLevel)
        folder.Write("JSSJYS.txt", TeacherTimeFile(s));
    if (!s.fixed.empty())
        folder.Write("GDKC.txt", FixedLessonFile(s));
    if (s.doubleLevel)
        folder.Write("LTYS.txt", DoubleLessonFile(s));
    if (s.dayCapLevel)
        folder.Write("JSRKL.txt", TeacherDayCapFile(s));
    if (s.exclusiveLevel)
        folder.Write("JSHC.txt", ExclusiveTeacherFile(s));
}

// Every used slot of the week.
inline Slots AllSlots()
{
    Slots slots;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period)
            slots.insert({day, period});
    return slots;
}

inline const char* const kEmptyTimetable = "<course>\n</course>\n";

} // namespace school_files
