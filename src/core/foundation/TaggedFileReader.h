#pragma once

#include <functional>
#include <string>
#include <utility>

class IUserDialog;

// The one reading procedure of the tagged data files: an opening tag line,
// data lines, a closing tag line, a line limit, and the damaged-file
// question with its Abort / Retry / Ignore answers.
class CTaggedFileReader {
public:
    // What the handling of one data line asks for. Damaged: the line does
    // not read as the format's line (say what with SetDamage first); the
    // damaged-file question is asked naming it.
    enum class EStep { Continue, StopValid, StopInvalid, Damaged };
    // How the reading ended, and so the table's valid flag.
    enum class EOutcome {
        Closed,         // closing tag met: valid
        StoppedValid,   // the format stopped the reading: valid
        StoppedInvalid, // the format stopped the reading: not valid
        Missing,        // there is no such file (reported): not valid
        Aborted,        // damaged, answered Abort: not valid
        Ignored,        // damaged, answered Ignore: valid
        Unreadable      // not a regular file, not GBK (a byte-order mark, UTF-8, a NUL
                        // byte), a line too long or a read error (reported): not valid
    };

    // What becomes of a data line that is not valid GBK: the reading ends
    // with it (reported, Unreadable), or, for a form in which the clerk can
    // mend it, it is handed on as far as it can be read, each byte that is
    // not GBK marked (CGbkCodec::ToUtf8Marked).
    enum class EBadText { Refuse, Mark };

    CTaggedFileReader(IUserDialog& dialog, std::string path, std::string openTag,
                      std::string closeTag, int lineLimit, EBadText badText = EBadText::Refuse);

    // Calls `reset` to bring the table to its start state (at the start and
    // again on Retry), then `dataLine` for every line between the tags.
    // The file is damaged when the closing tag comes before the opening
    // tag, when the file ends or the line limit is reached before the
    // closing tag, and when `dataLine` finds a line damaged; the question
    // names the line and what is wrong.
    EOutcome Read(const std::function<void()>& reset,
                  const std::function<EStep(const std::string&)>& dataLine);

    static bool IsValidOutcome(EOutcome outcome);

    const std::string& GetPath() const { return m_path; }
    // The number of the line being handled, from 1 (for messages).
    int CurrentLine() const { return m_nLine; }
    // The line being handled had bytes that are not GBK, marked (EBadText::Mark).
    bool CurrentLineMarked() const { return m_bLineMarked; }
    // What is wrong with the line being handled, for a `dataLine` that
    // answers Damaged.
    void SetDamage(std::string what) { m_Damage = std::move(what); }

private:
    IUserDialog& m_dialog;
    std::string m_path;
    std::string m_openTag;
    std::string m_closeTag;
    int m_lineLimit;
    EBadText m_eBadText;
    int m_nLine = 0;
    bool m_bLineMarked = false;
    std::string m_Damage;
};
