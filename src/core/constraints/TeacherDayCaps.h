#pragma once

#include <string>
#include <vector>

class CTecher;
class IUserDialog;

// A teacher's day (教师日课量), read from JSRKL.txt and written back to it:
// the one home of that file. The school's caps hold every teacher: his
// most lessons a day (每天最多) and his most lessons in a row (连续最多),
// a row lying within the morning or within the afternoon (the lunch break
// ends it). A line of a teacher replaces both of the school's caps for
// him. An empty cap or 0 is no cap.
//
// The file is optional; without it, or at a level below 1, no teacher is
// held by it. The file: "<jsrkl>", the section "<Level>" (one integer
// line, closed by "</Level>"), then data lines, each a tab and its fields
// each followed by a tab: a key ("每天最多" or "连续最多") and its cap, or
// a teacher's number and his day cap and row cap; then "</jsrkl>".
class CTeacherDayCaps {
public:
    static constexpr const char* kFileName = "JSRKL.txt";
    static constexpr const char* kStartTag = "<jsrkl>";
    static constexpr const char* kEndTag = "</jsrkl>";
    static constexpr const char* kDayKey = "每天最多";
    static constexpr const char* kRowKey = "连续最多";
    static constexpr int kLineLimit = 9999;
    // A cap left empty in the file: no cap, and written empty again.
    static constexpr int kBlank = -1;
    // Whether a cap as written holds at all (empty and 0 do not).
    static constexpr bool IsCap(int cap) { return cap > 0; }

    // The two caps of the school or of one teacher, as written.
    struct SCaps {
        int day = kBlank;
        int row = kBlank;
        bool operator==(const SCaps&) const = default;
    };
    // One teacher's line.
    struct STeacher {
        std::string id;
        SCaps caps;
        int line = 0; // where it stands in the file, 0 when not read from it

        // The same teacher and caps, wherever it was read from.
        bool SameAs(const STeacher& other) const { return id == other.id && caps == other.caps; }
    };
    // What the file holds as a whole.
    struct SContent {
        int level = 1;
        SCaps school;
        std::vector<STeacher> teachers; // in file order

        // The same level, caps and teachers (lines aside).
        bool SameAs(const SContent& other) const;
    };

    explicit CTeacherDayCaps(IUserDialog& dialog);
    CTeacherDayCaps(const CTeacherDayCaps&) = delete;
    CTeacherDayCaps& operator=(const CTeacherDayCaps&) = delete;

    // Reads the file afresh by the tagged reading procedure. A file that is
    // absent is no fault and says nothing; one that is there but cannot be
    // read whole is a fault (the damaged-file question for a broken frame,
    // the reading's own reports for a file that is not GBK text). A line
    // without its fields, a cap that is not a number or is negative, an
    // unknown key, a key or a teacher listed twice is reported, naming the
    // line, all such lines in one report. The table is valid only when the
    // whole file was read without any of these; otherwise it holds nothing
    // of the file, also when the clerk answered Ignore: no run may hold
    // teachers to half a file.
    void Load();
    // Refuses the table, as Load refuses a bad line, when a teacher's line
    // names a number the teacher records do not have (each such line named
    // in one report). Nothing is asked of records that were not read.
    void RefuseUnknownTeachers(const CTecher& teachers);
    bool IsValid() const { return m_bValid; }
    bool IsPresent() const { return m_bPresent; }
    // Writes the table into the data folder's JSRKL.txt at once; failures
    // are reported.
    bool Store() const;

    SContent Content() const { return m_content; }
    void SetContent(SContent content) { m_content = std::move(content); }
    int Level() const { return m_content.level; }

    // The file's text, each line ending in a line feed. A file written by
    // Store reads back as it was, byte for byte.
    static std::string Format(const SContent& content);
    // Writes the text into the data folder's JSRKL.txt at once; failures
    // are reported.
    static bool Write(IUserDialog& dialog, const SContent& content);

    // Whether the table holds teachers at `threshold`: read, valid, its
    // level at least the threshold.
    bool Binds(int threshold) const;
    // The caps that hold the teacher as written: his line's, or the school's.
    SCaps CapsOf(const std::string& teacherId) const;
    // The teacher's line, or null.
    const STeacher* Find(const std::string& teacherId) const;

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    SContent m_content;
};
