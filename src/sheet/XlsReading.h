#pragma once

#include <cstddef>
#include <functional>
#include <string>

// How an Excel 97-2003 workbook is read: by the reader program, within a
// time and an output bound, until the caller cancels. The defaults are the
// installed reader, 30 seconds and what a reader holds; the desktop gives
// its 取消 button, the tests a program and bounds of their own.
struct SXlsReading {
    static constexpr int kDefaultSeconds = 30;

    // The reader program; empty: wug-xls-reader from the module folder.
    std::string program;
    int timeLimitSeconds = kDefaultSeconds;
    // The most bytes the reader may hand back; 0: twice what a reader
    // holds in cells, the most its packing of them can take.
    std::size_t maxOutputBytes = 0;
    // Asked about while the reader runs; true ends the reading.
    std::function<bool()> cancelled;
};
