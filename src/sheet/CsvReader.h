#pragma once

#include <string>
#include <string_view>

class CSheetBuilder;

// Reads a CSV file as one sheet. The bytes are UTF-8 (with or without a
// byte-order mark), UTF-16 with a byte-order mark (Excel's "Unicode text"),
// or else GBK (Excel on Chinese Windows). Fields are separated by commas,
// or by tabs or semicolons when the first line has those and no comma;
// quoted fields follow RFC 4180 (doubled quotes, line breaks inside
// quotes); lines end with CR LF, LF or CR.
class CCsvReader {
public:
    // `file` names the file in messages; the sheet is named `sheetName`.
    static bool Read(std::string_view bytes, const std::string& file, const std::string& sheetName,
                     CSheetBuilder& builder, std::string& error);
    // Whether the bytes can be read as text at all (no NUL bytes, unless
    // UTF-16 with a byte-order mark).
    static bool LooksLikeText(std::string_view bytes);

private:
    static bool Decode(std::string_view bytes, const std::string& file, std::string& text,
                       std::string& error);
    static bool Parse(const std::string& text, const std::string& file, CSheetBuilder& builder,
                      std::string& error);
};
