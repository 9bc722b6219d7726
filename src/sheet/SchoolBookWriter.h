#pragma once

#include "SchoolData.h"

#include <string>

// Writes the school's data as a workbook (.xlsx) a clerk can read and
// edit: one sheet per data file the data holds, in the layout of
// CSchoolSheets, with Chinese headers; the constraint sheets carry their
// file's level in a row "约束级别" above the header. Numbers are stored as
// numbers, texts such as teacher numbers (001) as texts.
//
// The workbook is written as every file of the system is (CTextFileWriter):
// a failed export leaves an older file as it was.
class CSchoolBookWriter {
public:
    // False with a message naming the file when it cannot be written.
    static bool Write(const SSchoolData& data, const std::string& path, std::string& error);
};
