#pragma once

#include <string>

// A small tmpfs mounted over a folder (which then looks empty), to run
// saves against a really full disk. Mounting needs root; Mounted() tells
// whether it worked and Error() why not. Unmounted when the object goes.
class CFullFileSystem {
public:
    CFullFileSystem(std::string folder, int sizeKiB);
    ~CFullFileSystem();
    CFullFileSystem(const CFullFileSystem&) = delete;
    CFullFileSystem& operator=(const CFullFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Error() const { return m_error; }

    // Fills the file system with a filler file so that exactly `freeBytes`
    // (rounded down to whole pages) stay free.
    void FillLeaving(long freeBytes);
    // Removes the filler again.
    void Unfill();

private:
    std::string m_folder;
    std::string m_filler;
    bool m_mounted = false;
    std::string m_error;
};
