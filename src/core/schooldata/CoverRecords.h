#pragma once

#include "schooldata/FieldLineFile.h"
#include "schooldata/SchoolDate.h"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IUserDialog;

// How a lesson of a date is covered: 代课 (another teacher takes it), 调课
// (two lessons of the class trade places), 自习 (the class studies alone).
enum class ECoverKind { Substitute, Exchange, SelfStudy };

// One lesson a record changes on a date: whose lesson it is as timetabled
// then, and who teaches it now.
struct SRecordLesson {
    int period = 0;
    std::string ownerId;   // the teacher timetabled then
    std::string teacherId; // the teacher who teaches it now; empty for none (自习)
    // The record's own lesson, taken by a 调课 to its other date and period
    // (false for the lesson at the record's date and period).
    bool moved = false;
};

// One change of one lesson on one date. For 调课, the class's lesson of
// `teacherId` at (date, period) and the lesson of `coverId` in the same
// class at (otherDate, otherPeriod) trade places: `coverId` teaches his own
// lesson at (date, period), `teacherId` teaches `subject` at (otherDate,
// otherPeriod).
struct SCoverRecord {
    SSchoolDate date;
    int period = 0;
    int grade = 0;         // 1..6 (the file writes the grade's name, 初二)
    int classNo = 0;
    std::string subject;   // as timetabled
    std::string teacherId; // as timetabled
    std::string coverId;   // the covering teacher; empty for none ("-" in the file)
    ECoverKind kind = ECoverKind::Substitute;
    SSchoolDate otherDate; // 调课 only, otherwise left at its default
    int otherPeriod = 0;   // 调课 only
    int line = 0;          // where it stands in the file, 0 when not read from it

    // The lessons this record changes on `on`, the one at its own date and
    // period first: none, one, or for a 调课 whose two dates are the same
    // day, two.
    std::vector<SRecordLesson> ChangesOn(const SSchoolDate& on) const;

    // The same change, wherever it was read from.
    bool SameAs(const SCoverRecord& other) const
    {
        return date == other.date && period == other.period && grade == other.grade
            && classNo == other.classNo && subject == other.subject
            && teacherId == other.teacherId && coverId == other.coverId && kind == other.kind
            && otherDate == other.otherDate && otherPeriod == other.otherPeriod;
    }
};

// The changes (调代课记录), read from DKJL.txt and written back to it: the one
// home of that file. The file is optional: without it nothing is changed.
// Each data line is one change: date, period, grade name, class number,
// subject, teacher number, covering teacher number ("-" for none), kind
// (代课, 调课, 自习) and, for 调课 only, the other lesson as "2027-03-10,2";
// each enclosed in tabs.
class CCoverRecords {
public:
    static constexpr const char* kFileName = "DKJL.txt";
    static constexpr int kLineLimit = 99999;
    static constexpr CFieldLineFile kFile {"<dkjl>", "</dkjl>", 9};
    // What the file writes for no covering teacher.
    static constexpr const char* kNoTeacher = "-";

    using SFault = std::pair<int, std::string>;

    explicit CCoverRecords(IUserDialog& dialog);
    CCoverRecords(const CCoverRecords&) = delete;
    CCoverRecords& operator=(const CCoverRecords&) = delete;

    // Reads the file afresh by the tagged reading procedure, as CAbsences
    // does. Refused, naming the line, all such lines in one report: a
    // malformed date, a period outside 1 to 7, an unknown grade name, a class
    // number that is not a positive number, no subject or teacher number, an
    // unknown kind, a 调课 without its other date and period or another
    // kind with one. The table is then not valid and holds nothing of the
    // file.
    void Load();
    bool IsValid() const { return m_bValid; }
    bool IsPresent() const { return m_bPresent; }

    // The changes in file order; add, change and remove in memory, Store
    // writes them all.
    const std::vector<SCoverRecord>& Records() const { return m_Records; }
    // The whole table given anew, also in place of a file that could not be
    // read (the clerk's choice to write over it).
    void SetRecords(std::vector<SCoverRecord> records)
    {
        m_Records = std::move(records);
        m_bValid = true;
    }
    void Add(SCoverRecord record) { m_Records.push_back(std::move(record)); }
    bool Replace(std::size_t index, SCoverRecord record);
    bool Remove(std::size_t index);

    // The changes of that date, in file order.
    std::vector<const SCoverRecord*> On(const SSchoolDate& date) const;

    // Each record whose teacher or covering teacher is not among
    // `knownTeachers`, with its line.
    std::vector<SFault> Faults(const std::set<std::string>& knownTeachers) const;

    static std::string Format(const std::vector<SCoverRecord>& records);
    // Writes the changes into the data folder's DKJL.txt at once; failures
    // are reported.
    // A table whose file could not be read whole is not written (that would
    // lose the lines it did not take), until it is given anew.
    bool Store() const;

    // "代课", "调课", "自习".
    static std::string KindText(ECoverKind kind);
    // The reverse; false for any other text.
    static bool ParseKind(const std::string& text, ECoverKind& kind);
    // "初一" … "高三" for grades 1..6; empty for any other number.
    static std::string GradeText(int grade);
    // The reverse; 0 for a name that is no grade.
    static int GradeOf(const std::string& name);

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    std::vector<SCoverRecord> m_Records;
};
