#pragma once

#include <string>

class CCoverTally;

// Writes 代课统计 as a workbook (.xlsx) for the 代课费: a sheet of the whole
// range first, then one per month, each with the caption, the table of
// CCoverTally::Heads() and a row of totals. Counts are numbers, teacher
// numbers texts. Written as every workbook is (CXlsxFile, a temporary file
// renamed over the target): a failed export leaves an older file as it was.
// wug-cli cover --report --xlsx and the desktop's 导出 both write it here.
class CCoverTallyBook {
public:
    // False with a message naming the file when it cannot be written.
    static bool Write(const CCoverTally& tally, const std::string& path, std::string& error);
};
