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
//
// The file: "<ltys>", then the sections "<Level>" (one integer line),
// "<count>" (a line per subject: a tab, the subject's name, then the eight
// counts each followed by a tab) and "<break>" (a line per break: a tab,
// the period, a tab), each closed by its end tag, then "</ltys>".
class CDoubleLessons {
public:
    static constexpr const char* kFileName = "LTYS.txt";
    static constexpr const char* kStartTag = "<ltys>";
    static constexpr const char* kEndTag = "</ltys>";
    static constexpr const char* kCountStartTag = "<count>";
    static constexpr const char* kCountEndTag = "</count>";
    static constexpr const char* kBreakStartTag = "<break>";
    static constexpr const char* kBreakEndTag = "</break>";
    static constexpr int kLineLimit = 999;
    static constexpr int kColumns = 8;
    // Double lessons of a subject in a class fall on different days.
    static constexpr int kMostPerWeek = 5;
    // The periods a break may follow: 1 to 6, but not the last period of
    // the morning, after which no double runs anyway.
    static bool IsBreakPeriod(int period);

    // One subject's line: the double lessons a week in each column.
    struct SSubject {
        std::string name;
        std::array<int, kColumns> counts {};
        int line = 0; // where it stands in the file, 0 when not read from it

        // The same subject and counts, wherever it was read from.
        bool SameAs(const SSubject& other) const { return name == other.name && counts == other.counts; }
    };

    // What the file holds as a whole.
    struct SContent {
        int level = 1;
        std::vector<SSubject> subjects; // in file order
        std::vector<int> breaks;        // ascending

        // The same level, subjects (lines aside) and breaks.
        bool SameAs(const SContent& other) const;
    };

    explicit CDoubleLessons(IUserDialog& dialog);
    CDoubleLessons(const CDoubleLessons&) = delete;
    CDoubleLessons& operator=(const CDoubleLessons&) = delete;

    // Reads the file afresh by the tagged reading procedure. A file that is
    // absent is no fault and says nothing; one that is there but cannot be
    // read whole is a fault: the damaged-file question for a frame that is
    // broken, the reading's own reports for a file that is not GBK text.
    // A count that is not a number or is negative, a line without its
    // subject and eight counts, a subject listed twice, a break that is not
    // a period 1 to 6 other than 4 or is listed twice is reported, naming
    // the line, all such lines in one report. The table is valid only when
    // the whole file was read without any of these; otherwise it holds
    // nothing of the file, also when the clerk answered Ignore to the
    // damaged-file question: no run may place doubles from half a file.
    void Load();
    bool IsValid() const { return m_bValid; }
    bool IsPresent() const { return m_bPresent; }
    // Writes the table into the data folder's LTYS.txt at once (a temporary
    // file renamed over the old one); failures are reported.
    bool Store() const;

    // The table as a whole, and the whole table set at once.
    SContent Content() const;
    void SetContent(SContent content);

    // The file's text, each line ending in a line feed. A file written by
    // Store reads back as it was, byte for byte.
    static std::string Format(const SContent& content);
    // Writes the text into the data folder's LTYS.txt at once; failures are
    // reported.
    static bool Write(IUserDialog& dialog, const SContent& content);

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
