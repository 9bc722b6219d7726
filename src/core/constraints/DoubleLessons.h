#pragma once

#include <array>
#include <string>
#include <vector>

class IUserDialog;

// The double lessons (连堂) a school asks for, read from LTYS.txt and
// written back to it: the one home of that file. A double lesson is two
// periods in a row of one day, one subject and one teacher.
//
// The file is optional. Without it, or at a level below 1, the built-in
// double lesson stands: one of 语文 in every class with two or more 语文
// lessons a week. With it, each subject listed gets the double lessons its
// line asks for in each column of the lesson counts (初一, 初二, 初三, 高一,
// 高二(理), 高二(文), 高三(理), 高三(文)), 语文 included, and a subject not
// listed has none; no double spans a break the file names.
class CDoubleLessons {
public:
    static constexpr const char* kFileName = "LTYS.txt";
    static constexpr int kColumns = 8;
    // Double lessons of a subject in a class fall on different days.
    static constexpr int kMostPerWeek = 5;

    // One subject's line: the double lessons a week in each column.
    struct SSubject {
        std::string name;
        std::array<int, kColumns> counts {};
        int line = 0; // where it stands in the file, 0 when not read from it
    };

    explicit CDoubleLessons(IUserDialog& dialog);
    CDoubleLessons(const CDoubleLessons&) = delete;
    CDoubleLessons& operator=(const CDoubleLessons&) = delete;

    // Reads the file afresh by the tagged reading procedure. A file that is
    // absent is no fault and says nothing; one that is there but cannot be
    // read whole is a fault.
    void Load();
    bool IsValid() const { return m_bValid; }
    bool IsPresent() const { return m_bPresent; }
    // Writes the table into the data folder's LTYS.txt at once; failures
    // are reported.
    bool Store() const;

    // Whether the table replaces the built-in double lesson: it was read
    // and its level is 1 or more.
    bool Binds() const;

    int Level() const { return m_level; }
    const std::vector<SSubject>& Subjects() const { return m_subjects; }
    // The periods after which no double lesson may run, ascending.
    const std::vector<int>& Breaks() const { return m_breaks; }

    void SetLevel(int level) { m_level = level; }
    void SetSubjects(std::vector<SSubject> subjects) { m_subjects = std::move(subjects); }
    void SetBreaks(std::vector<int> breaks);

    // The column of the lesson counts of a class of `grade` (1 to 6), its
    // liberal-arts stream apart in 高二 and 高三; -1 outside the grades.
    static int ColumnOf(int grade, bool liberalArts);
    // The double lessons a week the table asks of a class's subject; 0 for
    // a subject it does not list.
    int CountOf(const std::string& subject, int grade, bool liberalArts) const;
    // The subject's line, or null.
    const SSubject* Find(const std::string& subject) const;
    // Whether the table names a break after `period`.
    bool IsBreakAfter(int period) const;

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    int m_level = 0;
    std::vector<SSubject> m_subjects;
    std::vector<int> m_breaks;
};
