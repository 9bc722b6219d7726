#pragma once

#include <optional>
#include <string>
#include <string_view>

// The streams of an OLE2 compound document (the container of an Excel
// 97-2003 workbook): the header's sector sizes, the allocation table with
// its extension, the directory, and the mini stream for small streams.
// Every chain is followed with a bound, so a damaged file ends in nothing
// found, never in a loop.
class CCompoundFile {
public:
    static constexpr std::string_view kSignature {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

    // The bytes of the stream of that name (ASCII, compared without case)
    // in the directory; nothing when the file is no sound compound
    // document or has no such stream.
    static std::optional<std::string> Stream(std::string_view file, std::string_view name);
};
