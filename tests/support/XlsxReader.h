#pragma once

#include <map>
#include <string>
#include <vector>

// Reads a workbook (.xlsx) back for the tests: the zip container's
// members, and for each sheet, by name and in order, its cells as texts.
class CXlsxReader {
public:
    // False, with Error() saying why, when the file is not a readable
    // workbook.
    bool Open(const std::string& path);
    const std::string& Error() const { return m_error; }

    // The raw text of a member of the container ("" when missing).
    std::string Member(const std::string& name) const;
    std::vector<std::string> SheetNames() const { return m_sheetNames; }
    // The text of a cell ("B4") of a sheet; "" when empty or missing.
    std::string Cell(const std::string& sheet, const std::string& ref) const;
    // The XML of a sheet, for its settings.
    std::string SheetXml(const std::string& sheet) const;

private:
    bool ReadZip(const std::string& bytes);
    bool ReadWorkbook();

    std::string m_error;
    std::map<std::string, std::string> m_members;
    std::vector<std::string> m_sheetNames;
    std::map<std::string, std::string> m_sheetFiles; // name: member
    std::map<std::string, std::map<std::string, std::string>> m_cells;
};
