#pragma once

#include "foundation/TaggedFileReader.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class IUserDialog;

// The one home of the school data files whose data lines are tab-enclosed
// fields (KSWH.txt, JSDAWH.txt, JSRKWH.txt): their tags, how a data line
// splits into fields and how rows of fields are written back. The tables
// and the forms read and write these files only through it.
class CFieldLineFile {
public:
    // One data line: where it stands in the file (from 1) and its fields,
    // at most the file's field count of them.
    struct SLine {
        int lineNumber = 0;
        std::vector<std::string> fields;
        // Bytes of the line were not GBK: its fields show them marked.
        bool marked = false;
        // What is wrong with the line, set by a handler that answers
        // EStep::Damaged.
        std::string damage;
    };
    using EStep = CTaggedFileReader::EStep;
    using EOutcome = CTaggedFileReader::EOutcome;
    using EBadText = CTaggedFileReader::EBadText;

    constexpr CFieldLineFile(const char* openTag, const char* closeTag, std::size_t fieldCount)
        : m_openTag(openTag)
        , m_closeTag(closeTag)
        , m_nFieldCount(fieldCount)
    {
    }

    const char* OpenTag() const { return m_openTag; }
    const char* CloseTag() const { return m_closeTag; }
    std::size_t FieldCount() const { return m_nFieldCount; }

    // Reads the file by the tagged reading procedure: `reset` brings the
    // caller's state to its start (again on Retry), `line` handles each data
    // line and may stop the reading or find it damaged; `badText` what a
    // line that is not GBK does.
    EOutcome Read(IUserDialog& dialog, const std::string& path, int lineLimit,
                  const std::function<void()>& reset,
                  const std::function<EStep(SLine&)>& line,
                  EBadText badText = EBadText::Refuse) const;
    // Every data line, in file order (lines without a field included).
    EOutcome ReadAll(IUserDialog& dialog, const std::string& path, int lineLimit,
                     std::vector<SLine>& lines) const;

    // The file's text for rows of field texts: the opening tag, one line per
    // row with the first FieldCount fields (missing ones empty), each as
    // FileField makes it and enclosed in tabs, then the closing tag; every
    // line ends in a line feed.
    std::string Format(const std::vector<std::vector<std::string>>& rows) const;

    // A text as it goes into a field: tabs and line breaks inside it turned
    // into blanks so that the line keeps its fields, blanks around it removed.
    static std::string FileField(std::string text);

private:
    const char* m_openTag;
    const char* m_closeTag;
    std::size_t m_nFieldCount;
};
