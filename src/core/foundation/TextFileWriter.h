#pragma once

#include <string>

class IUserDialog;

// Writes a whole text file the way every writer of the system does: the
// UTF-8 text in memory becomes GBK, each LF becomes CR LF, and the file is
// written to a temporary file in the same folder and then renamed over the
// old one, so that a failed save never destroys the old file. Failures are
// reported through the dialog, naming the file.
class CTextFileWriter {
public:
    static bool Write(IUserDialog& dialog, const std::string& path, const std::string& text);
};
