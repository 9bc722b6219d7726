#pragma once

#include <cstdio>
#include <string>

// Reads a GBK text file line by line and hands out each line as UTF-8.
// LF ends a line and a CR before it is dropped; a last line without a line
// end is still a line. A line that is not valid GBK, or that is longer than
// kMaxLineBytes, is refused with its line number.
//
// Readers that skip some lines (those outside their tags) take the raw
// bytes with NextRaw and decode only the lines they read: bytes a reader
// ignores never decide whether a file can be read.
class CLineReader {
public:
    enum class EResult { Line, End, BadText, TooLong, ReadError };

    static constexpr std::size_t kMaxLineBytes = 1u << 20;

    CLineReader() = default;
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // False when the path is not a readable regular file.
    bool Open(const std::string& path);
    void Close();
    // Back to the first line.
    bool Rewind();

    EResult Next(std::string& line);
    // The next line as it is on disk (GBK, without its line end); never
    // BadText. A TooLong line is handed out cut short.
    EResult NextRaw(std::string& raw);
    // The UTF-8 text of a raw line; false when it is not valid GBK.
    static bool Decode(const std::string& raw, std::string& line);
    // The number of the line last handed out (or refused), from 1.
    int LineNumber() const { return m_lineNumber; }

private:
    bool Fill();

    std::FILE* m_file = nullptr;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_eof = false;
    bool m_error = false;
    int m_lineNumber = 0;
    std::string m_raw;
};
