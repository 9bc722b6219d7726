#pragma once

#include "constraints/GridFileReader.h"

#include <string>
#include <vector>

class IUserDialog;

// One grid section of a period-grid constraint file: its name (the text of
// its tags) and its row lines cut into cells, cell 0 the row label and
// cells 1 to 5 the days, as the period-grid forms show them.
struct SGridSection {
    std::string name;
    std::vector<std::vector<std::string>> rows;

    bool operator==(const SGridSection&) const = default;
};

// A period-grid constraint file (KMKCYS.txt, XBYS.txt, ZCKYS.txt) whole.
struct SGridFileContent {
    int level = -1;                     // the level as the forms read it; -1 without one
    std::vector<SGridSection> sections; // every grid section, in file order

    bool operator==(const SGridFileContent&) const = default;
};

// The whole-file view of the period-grid constraint files, for tools that
// read or write every section at once (the school workbook). The text is
// made by the grid file operations (CInfomation), as the forms store it;
// the file's own tags come from its table (CCourse_Limit, CSex_Limit,
// CStudyOneself).
class CGridFile {
public:
    // The longest section name and row label, in characters: the forms'
    // own are a subject, a sex or a period, of a few characters each, and
    // an import takes no longer ones.
    static constexpr int kMaxNameChars = 30;

    CGridFile(std::string outerStart, std::string outerEnd);

    // Reads the lines between the outer tags: the level from the first
    // line of the first Level section, a line "<name>" opens the section
    // `name` up to "</name>"; lines outside any section carry nothing and
    // are passed over. The outer end tag must be among the forms' line
    // bound (the damaged-file question otherwise); a missing file is
    // reported.
    CGridFileReader::EOutcome Read(IUserDialog& dialog, const std::string& path,
                                   SGridFileContent& content) const;

    // The file's text as the forms leave it after storing every section,
    // the last first, and then the level: the outer start tag, the Level
    // section, every grid section in order and the outer end tag, each line
    // ending in a line feed.
    std::string Format(const SGridFileContent& content) const;

private:
    std::string m_outerStart;
    std::string m_outerEnd;
};
