#pragma once

#include "XlsReading.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class CSheetBuilder;

// Reads the worksheets of an Excel 97-2003 workbook (.xls, BIFF). libfreexl
// reads damaged files past its buffers and loses memory on them, so it
// reads in a program of its own, wug-xls-reader (CBiffCells), started as a
// process for each workbook: the workbook is its standard input, the cells
// come back through a pipe (CBiffPack), and neither a fault nor a hang of
// the library reaches the program. A reading that takes too long, hands
// back too much or is cancelled ends with the reader killed.
class CBiffReader {
public:
    static constexpr const char* kReaderName = "wug-xls-reader";

    // `file` names the workbook in messages; `path` is where it lies (for
    // a system without files in memory; may be empty).
    static bool Read(std::string_view bytes, const std::string& file, const std::string& path,
                     const SXlsReading& reading, CSheetBuilder& builder, std::string& error);

    // The installed reader program: in the module folder, found from the
    // running program's own folder; for a program of the build tree (the
    // desktop, the tests) the reader built there. None when the running
    // program's path is unknown.
    static std::optional<std::filesystem::path> ReaderProgram();
};
