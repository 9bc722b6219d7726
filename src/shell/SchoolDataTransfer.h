#pragma once

#include <string>

class IUserDialog;
class QWidget;

// The school's data to and from a workbook, from the menu "数据维护":
// "导出学校数据…" writes every data file as a sheet of one workbook;
// "从Excel导入…" reads a workbook or a CSV file (the exported one or the
// clerk's own), says every wrong row and writes nothing, or lists what
// changes and, asked, writes the files that change.
class CSchoolDataTransfer {
public:
    // True when files of the school were written (its tables must be read
    // afresh).
    static bool Import(IUserDialog& dialog, QWidget* parent);
    // Import of a given file, the questions through `dialog`.
    static bool ImportFile(IUserDialog& dialog, const std::string& path);

    static void Export(IUserDialog& dialog, QWidget* parent);
    // Export into a given file; false, reported, when it cannot be written.
    static bool ExportFile(IUserDialog& dialog, const std::string& path);
};
