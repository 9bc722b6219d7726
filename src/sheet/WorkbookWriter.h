#pragma once

#include <string>

class CTimetableBook;

// Writes a timetable book as a spreadsheet workbook (.xlsx): the overview
// first, then one sheet per class or teacher with the grid of the printed
// page, each set to print on one A4 landscape sheet, centred. The book's
// note stands in red above the title of the first sheet.
//
// The workbook is written as every file of the system is: a temporary file
// beside the target, renamed over it only when complete, through a symbolic
// link to its target; a path that is not a regular file is refused. A failed
// export leaves nothing behind and an older file as it was.
class CWorkbookWriter {
public:
    // False with a message naming the file when it cannot be written.
    static bool Write(const CTimetableBook& book, const std::string& path, std::string& error);
};
