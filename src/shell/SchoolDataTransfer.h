#pragma once

#include "XlsReading.h"

#include <string>

class IUserDialog;
class QWidget;

// The school's data to and from a workbook, from the menu "数据维护":
// "导出学校数据…" writes every data file as a sheet of one workbook;
// "从Excel导入…" reads a workbook or a CSV file (the exported one or the
// clerk's own), says every wrong row and writes nothing, or lists what
// changes and, asked, writes the files that change. A folder that holds
// no school gets one only when the clerk says 是 to "这里还没有学校, 是否新建?".
//
// The workbook and the school's files are read on a worker thread while
// the window's events go on, with a progress box whose 取消 ends the
// reading (the reader of an .xls workbook is killed); the questions and
// the writing come after, on the window's thread.
class CSchoolDataTransfer {
public:
    // The progress box, shown when the reading takes longer than this.
    static constexpr int kProgressDelayMs = 300;

    // True when files of the school were written (its tables must be read
    // afresh).
    static bool Import(IUserDialog& dialog, QWidget* parent);
    // Import of a given file, the questions through `dialog`, the progress
    // box over `parent`; an .xls workbook read as `reading` says (the
    // box's 取消 is added to its own).
    static bool ImportFile(IUserDialog& dialog, const std::string& path, QWidget* parent = nullptr,
                           const SXlsReading& reading = {});

    static void Export(IUserDialog& dialog, QWidget* parent);
    // Export into a given file; false, reported, when it cannot be written.
    static bool ExportFile(IUserDialog& dialog, const std::string& path);
};
