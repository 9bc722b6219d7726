/*
 * Mounts a small tmpfs over a folder and uses a filler file to leave a chosen amount of room, so
 * that later writes run out of space. A failed mount is only noted in m_error, while FillLeaving
 * throws.
 */
#include "support/FullFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

CFullFileSystem::CFullFileSystem(std::string folder, int sizeKiB)
    : m_folder(std::move(folder))
    , m_filler(m_folder + "/.filler")
{
    const std::string options = "size=" + std::to_string(sizeKiB) + "k";
    if (::mount("wug-test", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0)
        m_mounted = true;
    else
        m_error = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

CFullFileSystem::~CFullFileSystem()
{
    // MNT_DETACH unmounts even while files in the folder are still open.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

void CFullFileSystem::FillLeaving(long freeBytes)
{
    const int fd = ::open(m_filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create the filler");
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::vector<char> block(static_cast<std::size_t>(page), 'x');
    // Writes until a block is refused or cut short, which means no room is left.
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
    }
    // Full now (a last partial write counts for nothing: shrink to pages).
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t pages = size / page;
    // With 4096-byte pages, 100 pages filled and 10000 bytes wanted, 10000 / 4096 = 2, so 98 are
    // kept and 8192 bytes come free.
    const off_t keep = pages - freeBytes / page;
    if (keep < 0 || ::ftruncate(fd, keep * page) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot shrink the filler");
    }
    ::close(fd);
}

void CFullFileSystem::Unfill()
{
    ::unlink(m_filler.c_str());
}
