#pragma once

#include "SheetData.h"
#include "XlsReading.h"

#include <string>

// Reads the cells of a spreadsheet: a workbook (.xlsx, .xls) or a CSV file,
// as texts per sheet and row. Nothing is written.
class CWorkbookReader {
public:
    // Reads an .xlsx, .xls or .csv file (chosen by content, then by extension). False with `error` set to a
    // Chinese message naming the file and what is wrong (e.g. "文件(PATH)不是Excel工作簿", "文件(PATH)不存在").
    // An .xls workbook is read by the reader program as `reading` says.
    static bool Read(const std::string& path, SWorkbookData& book, std::string& error,
                     const SXlsReading& reading = {});
    // The same from bytes in memory (for tests and fuzzing); `name` is used in messages and, for CSV, as the
    // sheet name (file stem).
    static bool ReadBytes(const std::string& bytes, const std::string& name, SWorkbookData& book,
                          std::string& error, const SXlsReading& reading = {});
};
