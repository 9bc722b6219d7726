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
//
// A file that holds a NUL byte is no text, and a line longer than a line
// of a data file may be (CLineReader::kMaxLineBytes) holds nothing a data
// file could take: either is refused at the first such line, before any
// cell is read.
class CCsvReader {
public:
    // The largest CSV file read at all: the data of the largest school is
    // a small part of it, and a larger file is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // `file` names the file in messages; the sheet is named `sheetName`.
    static bool Read(std::string_view bytes, const std::string& file, const std::string& sheetName,
                     CSheetBuilder& builder, std::string& error);
    // Whether the bytes can be read as text at all (no NUL bytes, unless
    // UTF-16 with a byte-order mark).
    static bool LooksLikeText(std::string_view bytes);

private:
    // The text as UTF-8: a view of `bytes` when they are UTF-8 already,
    // else of `storage`, which holds them converted.
    static bool Decode(std::string_view bytes, const std::string& file, std::string& storage,
                       std::string_view& text, std::string& error);
    // The NUL byte or the over-long line that makes the text no CSV file.
    static bool CheckLines(std::string_view text, const std::string& file, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, CSheetBuilder& builder,
                      std::string& error);
};
