#pragma once

#include "schooldata/FieldLineFile.h"

#include <functional>
#include <string>
#include <vector>

class IUserDialog;

// How the optional dated files (QJDJ.txt, DKJL.txt, XL.txt) are read: by
// the tagged reading procedure, an absent file being no fault and saying
// nothing, blank lines passed over, and every line that cannot be taken
// named in one report, after which the file is refused whole.
class CDatedFile {
public:
    struct SOutcome {
        bool present = false; // the file (or something in its place) was there
        bool valid = true;    // read whole, no line refused
    };

    // `reset` brings the caller's records to their start (again on Retry);
    // `take` takes a data line that has a field, and answers what is wrong
    // with it, empty when it was taken. When the outcome is not valid the
    // caller drops all it took.
    static SOutcome Read(IUserDialog& dialog, const CFieldLineFile& format, const char* fileName,
                         int lineLimit, const std::function<void()>& reset,
                         const std::function<std::string(const CFieldLineFile::SLine&)>& take);

    // A period as the files write it: one or two digits, 1 to 7.
    static bool ReadPeriod(const std::string& text, int& period);
    // A field of a line, blanks around it removed; empty when missing.
    static std::string Field(const CFieldLineFile::SLine& line, std::size_t index);
    // The text of one data line with the fields given, each enclosed in
    // tabs, ending in a line feed (for files whose lines differ in length).
    static std::string FormatLine(const std::vector<std::string>& fields);
};
