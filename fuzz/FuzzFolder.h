#pragma once

#include <filesystem>
#include <string>

// A private data folder for one fuzzing process: made under $TMPDIR (or
// /tmp), filled with the files of an example school, made the process's
// data folder, and removed when the object goes.
class CFuzzFolder {
public:
    explicit CFuzzFolder(const std::string& exampleDatabase);
    ~CFuzzFolder();
    CFuzzFolder(const CFuzzFolder&) = delete;
    CFuzzFolder& operator=(const CFuzzFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
