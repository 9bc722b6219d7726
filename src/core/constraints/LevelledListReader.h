#pragma once

#include "constraints/GridFileReader.h"

#include <functional>
#include <string>

class IUserDialog;

// The reading of a levelled list file (JSHC.txt, JSRKL.txt): the opening
// tag, the section "<Level>" holding one integer line and closed by
// "</Level>", then data lines (blank lines passed over), then the closing
// tag. The frame is read here; what a data line means is the table's.
//
// A broken frame (no opening or closing tag, a section left open, a Level
// section without exactly one integer line, no Level section, another
// section or a second Level section, a stray end tag) makes the file
// damaged, with the damaged-file question. A data line the table refuses
// is noted and the reading goes on, so that every such line is named in
// one report once the file is read whole.
class CLevelledListReader {
public:
    // Runs before the first line, and again before a Retry reads the file
    // afresh: the table forgets what it took.
    using ResetFn = std::function<void()>;
    // What a data line means: empty when the table took it, otherwise what
    // is wrong with it. `lineNumber` counts from 1.
    using DataLineFn = std::function<std::string(const std::string& line, int lineNumber)>;

    CLevelledListReader(IUserDialog& dialog, std::string path, std::string startTag, std::string endTag,
                        int lineLimit);

    // Whether there is no file at all: an optional file that is absent is
    // no fault, one that is there but cannot be opened is.
    bool IsAbsent() const { return m_reader.IsAbsent(); }

    // Reads the file. True when it was read whole, its frame sound and
    // every data line taken; `level` is then the Level section's number.
    // False otherwise (the faults reported, the damaged-file question
    // asked, Ignore included): the table must then hold nothing of the
    // file, and `level` is -1.
    bool Read(const ResetFn& reset, const DataLineFn& dataLine, int& level);

private:
    IUserDialog& m_dialog;
    CGridFileReader m_reader;
    std::string m_startTag;
    std::string m_endTag;
};
