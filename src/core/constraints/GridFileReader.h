#pragma once

#include <functional>
#include <string>
#include <utility>

class CTable;
class IUserDialog;

// The line reading of the constraint files (KMKCYS.txt, XBYS.txt, ZCKYS.txt
// and QTYS.txt): tagged sections looked for from the top of the file, a
// bound on the number of lines read, and one of three ways to treat a file
// that ends, or reaches the bound, before the awaited line.
//
// A missing file is reported ("文件(...)不存在"). Something that is not a
// regular file, a file in UTF-8 or with a byte-order mark, a line that is
// not GBK or holds a NUL byte, a line too long to be a data line or a read
// error of the platform is reported with its own message and ends the
// reading (Unreadable).
class CGridFileReader {
public:
    // The bound of the tables' readers.
    static constexpr int kTableLineLimit = 1999;
    static constexpr const char* kLevelStartTag = "<Level>";
    static constexpr const char* kLevelEndTag = "</Level>";

    // What happens when the bound is reached or the file ends first.
    enum class EOnDamage {
        Quiet,  // nothing: the reading just ends (RanOut)
        Ask,    // the damaged-file question with Abort, Retry and Ignore
        Report  // the damaged-file text as a plain report (Damaged)
    };
    // What the handling of one line asks for. Damaged: the line is out of
    // place (say what with SetDamage first); the file is damaged there.
    enum class EStep { Continue, Stop, Damaged };
    // How a reading ended.
    enum class EOutcome {
        Completed,  // the awaited line was met (or the handler stopped)
        RanOut,     // bound or end of file, Quiet
        Missing,    // there is no such file (reported)
        Aborted,    // damaged, answered Abort
        Ignored,    // damaged, answered Ignore
        Damaged,    // damaged, reported (Report)
        Unreadable  // not a regular file, not GBK text, a line too long or a read
                    // error (reported)
    };

    // How the words of a grid section set its cells: a day cell whose text
    // equals the marker (Marked) or differs from it (Unmarked) gets `value`;
    // every other cell keeps what it has. Words are compared whole, blanks
    // included.
    struct SWordRule {
        std::string marker;
        bool onMarker = true;
        int value = 1;

        static SWordRule Marked(std::string word, int value) { return {std::move(word), true, value}; }
        static SWordRule Unmarked(std::string word, int value) { return {std::move(word), false, value}; }
    };

    using ResetFn = std::function<void()>;
    using LineFn = std::function<EStep(const std::string&)>;
    using CellFn = std::function<void(int day, int period, int value)>;
    // Whether the coming line is read as data, not only compared with tags.
    using ReadsFn = std::function<bool()>;

    // `lineLimit` (at least 1): the awaited line must be among the first
    // `lineLimit` lines of the file.
    CGridFileReader(IUserDialog& dialog, std::string path, int lineLimit);

    const std::string& GetPath() const { return m_path; }
    int GetLineLimit() const { return m_lineLimit; }

    // "<name>" and "</name>".
    static std::string StartTagOf(const std::string& name) { return "<" + name + ">"; }
    static std::string EndTagOf(const std::string& name) { return "</" + name + ">"; }
    // The name of a section's start tag line "<name>"; empty for any other
    // line (an end tag among them).
    static std::string NameOfStartTag(const std::string& line);

    // True after an outcome that leaves a table usable: Completed, RanOut or
    // Ignored.
    static bool IsValidOutcome(EOutcome outcome);

    // Whether the file can be opened now (nothing is reported).
    bool CanOpen() const;
    // The same, with what keeps it from being opened reported.
    bool Probe() const;
    // Whether there is no file at all now: an optional file that is absent
    // is no fault, one that is there but cannot be opened is.
    bool IsAbsent() const;

    // Hands every line of the file, from the first, to `line` until it
    // answers Stop (Completed), the bound is reached or the file ends.
    // `reset` (may be empty) runs before the first line and again before a
    // Retry reads the file afresh from its first line.
    //
    // `reads` (may be empty: every line is) tells whether the coming line
    // is read as data. A line that is not, and is not GBK or is too long,
    // cannot be a tag: it is passed over instead of refusing the file.
    //
    // `awaited` (may be empty) names the line the reading waits for, so that
    // the damaged-file message can say it is missing. A line that answers
    // Damaged makes the file damaged at that line, with what SetDamage said.
    EOutcome Scan(EOnDamage onDamage, const ResetFn& reset, const LineFn& line,
                  const ReadsFn& reads = {}, const std::string& awaited = {});
    // What is wrong with the line being handled, for a line handler that
    // answers Damaged.
    void SetDamage(std::string what) { m_Damage = std::move(what); }
    // The number of the line being handled, from 1 (for messages that name
    // it).
    int CurrentLine() const { return m_nLine; }
    // What the file lacks should it end now (at first: the closing tag
    // `awaited`), for a handler that knows better as it goes.
    void SetMissing(std::string what) { m_Missing = std::move(what); }

    // One section: a line equal to `endTag` ends the reading (Completed),
    // or, before the section was opened, makes the file damaged; while the
    // section is open every other line goes to `dataLine`, which may stop
    // the reading too or find the line damaged; a line equal to `startTag`
    // opens the section and calls `open` (may be empty). Checked in this
    // order, line by line.
    EOutcome ReadSection(const std::string& startTag, const std::string& endTag,
                         EOnDamage onDamage, const ResetFn& reset, const ResetFn& open,
                         const LineFn& dataLine);

    // One grid section into a grid: every used cell first gets
    // `defaultValue` (again on Retry); then the section's lines are its
    // period rows 1, 2, ... (blank lines included, rows after the seventh
    // ignored), and day cells 1 to 5 of each row are judged by `rule`.
    EOutcome ReadGrid(const std::string& startTag, const std::string& endTag, int defaultValue,
                      const SWordRule& rule, EOnDamage onDamage, const CellFn& setCell);
    EOutcome ReadGrid(const std::string& startTag, const std::string& endTag, int defaultValue,
                      const SWordRule& rule, EOnDamage onDamage, CTable& table);

    // The Level section: level -1 at the start (and on Retry), then every
    // line inside the section is read as a decimal number and becomes the
    // level, so the last one before "</Level>" wins. Asks the damaged-file
    // question when "</Level>" is not met (or, for `onDamage` Quiet, just
    // ends).
    EOutcome LoadLevel(int& level, EOnDamage onDamage = EOnDamage::Ask);

    // Whether a period-grid file (KMKCYS.txt, XBYS.txt, ZCKYS.txt,
    // JSSJYS.txt) reads whole, as its tables need it to: lines before
    // `outerStart` are passed over; from there up to `outerEnd` every line
    // is blank or belongs to a section that ends before the next one
    // begins; a grid section has (at least) seven rows of a label and five
    // day cells, rows after the seventh being shown by the forms only;
    // there is one Level section and it holds one integer; no section
    // comes twice, unless `repeatsAllowed` (a table that takes the sections
    // of one name together). The
    // first line that breaks this makes the file damaged, with the question
    // (Abort, Retry, Ignore) naming the line and what is wrong.
    EOutcome CheckLayout(const std::string& outerStart, const std::string& outerEnd,
                         bool repeatsAllowed = false);
    // How a table starts its reading: the layout checked, then the level
    // read. False when either keeps the table from being valid; otherwise
    // `onDamage` tells what the sections read after should do (once Ignore
    // has taken the file as it is, what it lacks is not asked about again).
    bool StartTable(const std::string& outerStart, const std::string& outerEnd, int& level,
                    EOnDamage& onDamage, bool repeatsAllowed = false);

private:
    IUserDialog& m_dialog;
    std::string m_path;
    int m_lineLimit;
    std::string m_Damage;
    std::string m_Missing;
    int m_nLine = 0;
};
