#pragma once

#include <string>
#include <vector>

class CFieldLineFile;
class CReportList;
class IUserDialog;

// A list form's file (teachers, teaching assignments) seen from its list: a
// row of the list per data line of the file, the cells the line's fields.
// The file's format is the core's; this only moves rows in and out.
class CTaggedListFile {
public:
    // A data line that was not valid GBK, shown as far as it could be read.
    struct SMarkedLine {
        int line = 0; // in the file, from 1
        int row = -1; // in the list; -1 when it had no field
    };

    CTaggedListFile(const CFieldLineFile& file, int lineLimit);

    // Fills the list from the file (a line without a field adds no row);
    // false when the file is missing or the damaged-file question was
    // answered Abort (Retry empties the list and reads again). A line that
    // is not valid GBK ends the reading, reported, unless `marked` is given:
    // it then gets a row with every byte that is not GBK marked, for the
    // clerk to mend, and is listed there.
    bool Read(IUserDialog& dialog, const std::string& path, CReportList& list,
              std::vector<SMarkedLine>* marked = nullptr) const;
    // Writes every row of the list; false (reported) when it cannot.
    bool Write(IUserDialog& dialog, const std::string& path, const CReportList& list) const;

private:
    const CFieldLineFile& m_file;
    int m_nLineLimit;
};
