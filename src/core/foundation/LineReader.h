#pragma once

#include <cstdio>
#include <string>

class IUserDialog;

// Reads a GBK text file line by line and hands out each line as UTF-8.
// LF ends a line and a CR before it is dropped; a last line without a line
// end is still a line. A line that is not valid GBK, that holds a NUL byte
// or that is longer than kMaxLineBytes is refused with its line number.
//
// Only regular files are opened (a pipe, a device or a folder is refused
// before it could be waited on), and a file that begins with a byte-order
// mark is refused as it is opened. A file saved in UTF-8 instead of GBK is
// refused at the first line read from it that holds more than ASCII (see
// CUtf8Scan): the whole file is judged then.
//
// Readers that skip some lines (those outside their tags) take the raw
// bytes with NextRaw and decode only the lines they read with DecodeLine:
// bytes a reader ignores never decide whether a file can be read.
class CLineReader {
public:
    enum class EResult {
        Line,
        End,
        BadText,  // the line is not valid GBK
        NulByte,  // the line holds a NUL byte
        Utf8File, // the file is UTF-8 text, not GBK
        TooLong,
        ReadError
    };
    // How the last Open went.
    enum class EOpen {
        Opened,
        Absent,        // no file of that name, or no folder on the way to it
        NotRegular,    // a folder, a pipe, a device or a socket
        Failed,        // the system refused (see OpenError)
        ByteOrderMark  // the file begins with a UTF-8 byte-order mark
    };

    static constexpr std::size_t kMaxLineBytes = 1u << 20;

    CLineReader() = default;
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // False when the path is not a readable regular file in GBK; OpenResult
    // and OpenRefusal say why.
    bool Open(const std::string& path);
    // The same, with OpenRefusal reported through the dialog when it fails.
    bool Open(const std::string& path, IUserDialog& dialog);
    void Close();
    // Back to the first line.
    bool Rewind();

    EOpen OpenResult() const { return m_open; }
    // The errno of a Failed open.
    int OpenError() const { return m_openError; }
    // Whether no file is there at all: an optional file that is absent is no fault.
    bool IsAbsent() const { return m_open == EOpen::Absent; }
    // The message of a failed Open: "文件(…)不存在" when absent, else what
    // kept the file from being opened.
    std::string OpenRefusal() const;

    EResult Next(std::string& line);
    // The next line as it is on disk (GBK, without its line end); Line,
    // End, TooLong (handed out cut short) or ReadError.
    EResult NextRaw(std::string& raw);
    // The UTF-8 text of a raw line of this file: Line, or BadText, NulByte
    // or Utf8File.
    EResult DecodeLine(const std::string& raw, std::string& line);
    // The number of the line last handed out (or refused), from 1.
    int LineNumber() const { return m_lineNumber; }
    // Whether the line last handed out ended in a line feed. A last line
    // without one is where a file was cut short (a copy or a save that
    // stopped in the middle of a line), when the reader awaited more.
    bool LastLineEnded() const { return m_lastEnded; }
    // Whether `raw`, the last line handed out, is not GBK only because the
    // file was cut in the middle of its last character.
    bool LastLineCutInACharacter(const std::string& raw) const;
    // The message that refuses the file for a result other than Line and
    // End, naming the file and, where it is one line's fault, the line.
    std::string Refusal(EResult result) const;
    // What is wrong, without the file: the reason of Refusal, and whether
    // it concerns the line last handed out (not the file as a whole).
    static std::string ReasonOf(EResult result);
    static bool IsLineFault(EResult result);

    // The name of a kind of file ("文件", "文件夹", "管道", "设备", ...),
    // from its st_mode.
    static std::string KindOf(unsigned mode);

private:
    bool Fill();
    bool IsUtf8File();

    std::FILE* m_file = nullptr;
    std::string m_path;
    EOpen m_open = EOpen::Absent;
    int m_openError = 0;
    unsigned m_openMode = 0; // st_mode of what was found at the path
    int m_utf8 = -1;         // whether the file is UTF-8 text; -1 not judged yet
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_eof = false;
    bool m_error = false;
    int m_lineNumber = 0;
    bool m_lastEnded = true;
    std::string m_raw;
};
