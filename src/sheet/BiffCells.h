#pragma once

#include <string>
#include <string_view>

class CSheetBuilder;

// The cells of an Excel 97-2003 workbook (.xls, BIFF) read with libfreexl,
// in the process that calls it: only the reader program wug-xls-reader
// does (see CBiffReader), since libfreexl reads damaged files past its
// buffers. What libfreexl is known to misread is refused before it is
// handed over. Texts come as UTF-8; dates and times as their serial
// numbers, as a spreadsheet holds them.
class CBiffCells {
public:
    // `bytes` is the workbook and `source` a path libfreexl opens to read
    // the same bytes; `file` names the workbook in messages.
    static bool Read(std::string_view bytes, const std::string& source, const std::string& file,
                     CSheetBuilder& builder, std::string& error);

    // The serial number of a date ("2024-09-01"), a date and time
    // ("2024-09-01 08:30:00") or a time ("08:30:00") as libfreexl gives
    // them; false for any other text.
    static bool SerialOf(std::string_view text, double& serial);
};
