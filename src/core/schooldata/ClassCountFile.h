#pragma once

#include "foundation/TaggedFileReader.h"

#include <array>
#include <string>

class IUserDialog;

// What BJSWH.txt holds: the class count of every grade and the
// liberal-arts class lists of 高二 and 高三 as written.
struct SClassCounts {
    std::array<int, 6> counts {};
    std::array<std::string, 6> texts; // each count as written
    std::array<int, 6> lines {};      // and its line in the file (0: not read)
    std::string liberalArts5;
    std::string liberalArts6;
};

// The one home of BJSWH.txt: its tags, its plain data lines (six counts,
// then the two lists) and its text as written. The class count table and
// the class count form read and write the file only through it.
class CClassCountFile {
public:
    static constexpr const char* kOpenTag = "<jsda>";
    static constexpr const char* kCloseTag = "</jsda>";
    static constexpr int kLineLimit = 1000;

    // Where the reading ends: after the 高三 list (the table), or only at
    // the closing tag, later data lines being ignored (the form).
    enum class EEnd { AfterLists, ClosingTag };

    // `counts` starts empty (again on Retry) and gets what the data lines
    // give; what the file does not give stays empty.
    static CTaggedFileReader::EOutcome Read(IUserDialog& dialog, const std::string& path,
                                            EEnd end, SClassCounts& counts);
    // "<jsda>", the counts, the two lists, each ending in a line feed, and
    // "</jsda>" without one.
    static std::string Format(const SClassCounts& counts);
};
