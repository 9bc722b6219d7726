#pragma once

#include <string>
#include <string_view>

class CSheetBuilder;

// Reads the worksheets of an Excel 97-2003 workbook (.xls, BIFF) with
// libfreexl. Texts come as UTF-8; dates and times as their serial numbers,
// as a spreadsheet holds them.
class CBiffReader {
public:
    // `file` names the workbook in messages. libfreexl reads from a path:
    // the bytes are handed to it through an anonymous file in memory, or,
    // where the platform has none, through `path` when it is not empty.
    static bool Read(std::string_view bytes, const std::string& file, const std::string& path,
                     CSheetBuilder& builder, std::string& error);

    // The serial number of a date ("2024-09-01"), a date and time
    // ("2024-09-01 08:30:00") or a time ("08:30:00") as libfreexl gives
    // them; false for any other text.
    static bool SerialOf(std::string_view text, double& serial);
};
