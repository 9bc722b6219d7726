#pragma once

#include "SheetData.h"

#include <string>
#include <string_view>

class CSheetBuilder;

// What the reader program of Excel 97-2003 workbooks hands back through
// its pipe: whether it read the workbook, the error, then every sheet's
// name and rows, each text with its length before it.
class CBiffPack {
public:
    static std::string Packed(bool read, const std::string& error, const SWorkbookData& book);
    // The cells of the packed workbook into `builder`; false when the pack
    // is cut short. When the builder will take no more, `read` is false
    // and `error` says so.
    static bool Unpack(std::string_view in, const std::string& file, CSheetBuilder& builder,
                       bool& read, std::string& error);
};
