#pragma once

#include <functional>
#include <string>

class IUserDialog;

// Writes whole files the way every writer of the system does: to a
// temporary file in the same folder, flushed to disk and then renamed over
// the old one, so that a failed save never destroys the old file. A path
// that is a symbolic link is written through: the file it points to gets
// the new content and the link stays. A path that names something other
// than a regular file (a folder, a device, a pipe) is refused.
//
// Failures before anything is written read "创建文件(<path>)失败: <reason>",
// failures while writing "写入文件(<path>)失败: <reason>" and the old file is
// kept; the reasons are in Chinese.
class CTextFileWriter {
public:
    // Writes a UTF-8 text as GBK, each LF as CR LF. Failures are reported
    // through the dialog, naming the file.
    static bool Write(IUserDialog& dialog, const std::string& path, const std::string& text);
    // Writes bytes as they are; on failure `error` holds the message.
    static bool WriteBytes(const std::string& path, const std::string& bytes, std::string& error);

    // Fills the temporary file at `tempPath` with the whole new content;
    // false with the reason when it could not.
    using Producer = std::function<bool(const std::string& tempPath, std::string& reason)>;
    // A file whose content another writer makes (a library that opens the
    // file itself): `produce` writes into the temporary file, which then
    // replaces the old file as WriteBytes does.
    static bool WriteProduced(const std::string& path, const Producer& produce, std::string& error);
};
