#pragma once

#include <string>

class CFieldLineFile;
class CReportList;
class IUserDialog;

// A list form's file (teachers, teaching assignments) seen from its list: a
// row of the list per data line of the file, the cells the line's fields.
// The file's format is the core's; this only moves rows in and out.
class CTaggedListFile {
public:
    CTaggedListFile(const CFieldLineFile& file, int lineLimit);

    // Fills the list from the file (a line without a field adds no row);
    // false when the file is missing or the damaged-file question was
    // answered Abort (Retry empties the list and reads again).
    bool Read(IUserDialog& dialog, const std::string& path, CReportList& list) const;
    // Writes every row of the list; false (reported) when it cannot.
    bool Write(IUserDialog& dialog, const std::string& path, const CReportList& list) const;

private:
    const CFieldLineFile& m_file;
    int m_nLineLimit;
};
