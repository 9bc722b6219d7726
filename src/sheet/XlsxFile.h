#pragma once

#include <string>

struct lxw_workbook;

// The opening and closing of a libxlsxwriter workbook, for every workbook
// the system writes: the library's scratch files beside the workbook (so
// that nothing goes to a shared temporary folder), the document's title and
// author, and the reasons of a failure in Chinese.
class CXlsxFile {
public:
    // A new workbook to be written at `file`; null with `reason` set when it
    // cannot be made.
    static lxw_workbook* Open(const std::string& file, const std::string& title, std::string& reason);
    // Writes the workbook out and frees it; false with `reason` set when
    // the file could not be written whole.
    static bool Close(lxw_workbook* workbook, std::string& reason);
};
