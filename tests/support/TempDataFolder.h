#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh data folder for one test, made the process's data folder while
// the object lives and removed afterwards.
class CTempDataFolder {
public:
    CTempDataFolder();
    ~CTempDataFolder();
    CTempDataFolder(const CTempDataFolder&) = delete;
    CTempDataFolder& operator=(const CTempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The full path of a file in the folder, as the tables name it.
    std::string PathOf(std::string_view name) const;

    // Writes a file from UTF-8 text: converted to GBK, each LF written as
    // CR LF unless `crlf` is false.
    void Write(std::string_view name, std::string_view utf8, bool crlf = true) const;
    // Writes raw bytes.
    void WriteBytes(std::string_view name, std::string_view bytes) const;
    // Reads raw bytes ("" when missing).
    std::string ReadBytes(std::string_view name) const;
    // Reads a GBK file back as UTF-8, CR LF kept.
    std::string ReadUtf8(std::string_view name) const;
    // Copies every file of a folder of examples/ (e.g. "small") here.
    void CopyExample(std::string_view school) const;

private:
    std::filesystem::path m_path;
};
