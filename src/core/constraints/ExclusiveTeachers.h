#pragma once

#include <functional>
#include <string>
#include <vector>

class CTecher;
class IUserDialog;

// The pairs of teachers who never teach at the same period (教师互斥),
// read from JSHC.txt and written back to it: the one home of that file.
// A couple with one child to fetch, a teacher who stands in for the
// other's duty: whenever one of them has a lesson, the other has none.
//
// The file is optional. Without it, or at a level below 1, no two
// teachers keep each other out of a period.
//
// The file: "<jshc>", the section "<Level>" (one integer line) closed by
// "</Level>", then a line per pair (a tab, the two teacher numbers each
// followed by a tab), then "</jshc>".
class CExclusiveTeachers {
public:
    static constexpr const char* kFileName = "JSHC.txt";
    static constexpr const char* kStartTag = "<jshc>";
    static constexpr const char* kEndTag = "</jshc>";
    static constexpr int kLineLimit = 9999;

    // Two teachers by number, as the line gives them.
    struct SPair {
        std::string first;
        std::string second;
        int line = 0; // where it stands in the file, 0 when not read from it

        // The same two teachers, in either order.
        bool SameTeachers(const SPair& other) const
        {
            return (first == other.first && second == other.second)
                || (first == other.second && second == other.first);
        }
        // Whether the teacher is one of the two.
        bool Has(const std::string& teacherId) const { return first == teacherId || second == teacherId; }
        // The other one of the two, for one of them.
        const std::string& PartnerOf(const std::string& teacherId) const
        {
            return first == teacherId ? second : first;
        }
    };

    // What the file holds as a whole.
    struct SContent {
        int level = 1;
        std::vector<SPair> pairs; // in file order

        // The same level and pairs in the same order (lines aside).
        bool SameAs(const SContent& other) const;
    };

    // Whether a teacher number has a record; numbers without one are
    // refused.
    using KnownFn = std::function<bool(const std::string& teacherId)>;

    // Reads the file at once, the numbers judged by the teacher records
    // (not judged when the records could not be read: that is their
    // file's fault, named by their own reading). The records, or what
    // `known` asks, must outlive the table: Load asks them again.
    CExclusiveTeachers(IUserDialog& dialog, const CTecher& teachers);
    CExclusiveTeachers(IUserDialog& dialog, KnownFn known);
    CExclusiveTeachers(const CExclusiveTeachers&) = delete;
    CExclusiveTeachers& operator=(const CExclusiveTeachers&) = delete;

    // Reads the file afresh by the tagged reading procedure. A file that is
    // absent is no fault and says nothing; one that is there but cannot be
    // read whole is a fault: the damaged-file question for a frame that is
    // broken, the reading's own reports for a file that is not GBK text.
    // A line without two numbers, a number without a teacher record, a
    // teacher paired with himself or a pair listed twice is reported,
    // naming the line, all such lines in one report. The table is valid
    // only when the whole file was read without any of these; otherwise it
    // holds nothing of the file, also when the clerk answered Ignore to the
    // damaged-file question.
    void Load();
    bool IsValid() const { return m_bValid; }
    bool IsPresent() const { return m_bPresent; }
    // Writes the table into the data folder's JSHC.txt at once (a
    // temporary file renamed over the old one); failures are reported.
    bool Store() const;

    SContent Content() const { return {m_level, m_pairs}; }
    void SetContent(SContent content);

    // The file's text, each line ending in a line feed. A file written by
    // Store reads back as it was, byte for byte.
    static std::string Format(const SContent& content);
    // Writes the text into the data folder's JSHC.txt at once; failures
    // are reported.
    static bool Write(IUserDialog& dialog, const SContent& content);

    // Whether the pairs bind: the file was read and its level is 1 or more.
    bool Binds() const { return m_bPresent && m_bValid && m_level >= 1; }
    int Level() const { return m_level; }
    const std::vector<SPair>& Pairs() const { return m_pairs; }

    // What is wrong with a pair, as a line of the file or a row of a form
    // says it: empty when it may stand. `before` are the pairs above it.
    static std::string Fault(const SPair& pair, const std::vector<SPair>& before, const KnownFn& known);

private:
    IUserDialog& m_dialog;
    KnownFn m_known;
    bool m_bValid = true;
    bool m_bPresent = false;
    int m_level = 0;
    std::vector<SPair> m_pairs;
};
