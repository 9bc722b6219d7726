#pragma once

#include <string>

class CReportList;
class IUserDialog;

// The file of a list form (teachers, teaching assignments): one tagged
// section, a row of the list per line, the cells as tab-separated fields
// behind a leading tab.
class CTaggedListFile {
public:
    CTaggedListFile(std::string openTag, std::string closeTag, int columns, int lineLimit);

    // Fills the list from the file; false when the file is missing or the
    // damaged-file question was answered Abort (Retry empties the list and
    // reads again).
    bool Read(IUserDialog& dialog, const std::string& path, CReportList& list) const;
    // Writes every row of the list; false (reported) when it cannot.
    bool Write(IUserDialog& dialog, const std::string& path, const CReportList& list) const;

private:
    std::string m_openTag;
    std::string m_closeTag;
    int m_nColumns;
    int m_nLineLimit;
};
