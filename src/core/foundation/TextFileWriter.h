#pragma once

#include <string>

class IUserDialog;

// Writes whole files the way every writer of the system does: to a
// temporary file in the same folder, flushed to disk and then renamed over
// the old one, so that a failed save never destroys the old file.
class CTextFileWriter {
public:
    // Writes a UTF-8 text as GBK, each LF as CR LF. Failures are reported
    // through the dialog, naming the file.
    static bool Write(IUserDialog& dialog, const std::string& path, const std::string& text);
    // Writes bytes as they are; on failure `error` holds the message.
    static bool WriteBytes(const std::string& path, const std::string& bytes, std::string& error);
};
