#pragma once

#include <functional>
#include <string>
#include <string_view>

class IUserDialog;

// Writes whole files the way every writer of the system does: to a
// temporary file in the same folder, flushed to disk and then renamed over
// the old one, so that a failed save never destroys the old file. A path
// that is a symbolic link is written through: the file it points to gets
// the new content and the link stays. A path that names something other
// than a regular file (a folder, a device, a pipe) is refused.
//
// The new file keeps the owner, the group and the mode of the file it
// replaces where the system allows it; a file new to a folder that another
// user owns, written by root, gets the folder's owner and group.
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

    // The bytes Write puts on disk for a UTF-8 text: GBK, each LF as CR LF.
    // False when the text holds a character GBK cannot represent.
    static bool Encode(const std::string& text, std::string& bytes);

    // A new content in its temporary file beside the file it replaces,
    // flushed to disk with the owner and mode it will have, not yet in
    // place: the first half of a save, for writers of several files that
    // put them all in place together.
    struct SStaged {
        std::string path;   // as given
        std::string target; // the file replaced: the end of a chain of links
        std::string temp;   // target + a temporary suffix
    };
    static bool Stage(const std::string& path, const std::string& bytes, SStaged& staged,
                      std::string& error);
    // Renames the temporary file over its target and flushes the folder.
    static bool Install(const SStaged& staged, std::string& error);
    // Removes the temporary file of a content not put in place.
    static void Discard(const SStaged& staged);

    // Whether a file name is one of the temporary files of this writer
    // ("<name>.tmp-" and six hexadecimal digits), and the suffix alone.
    static bool IsTemporaryName(std::string_view name);
    // The folder of a path ("." for a bare name), and the flush of its
    // entries, so that a power cut cannot bring back a file renamed over.
    // A file system that cannot sync a folder is taken as it is.
    static std::string FolderOf(const std::string& path);
    static void SyncFolder(const std::string& folder);
    static bool IsTemporarySuffix(std::string_view suffix);
};
