#include "CompoundFile.h"

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA;
constexpr std::size_t kHeaderFatEntries = 109;

std::uint32_t Little(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    if (at + static_cast<std::size_t>(size) > bytes.size())
        return kEndOfChain;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

class CReader {
public:
    explicit CReader(std::string_view file) : m_file(file) {}

    bool Open()
    {
        if (m_file.size() < kHeaderBytes || m_file.substr(0, 8) != CCompoundFile::kSignature)
            return false;
        const std::uint32_t shift = Little(m_file, 0x1E, 2);
        const std::uint32_t miniShift = Little(m_file, 0x20, 2);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = std::size_t{1} << shift;
        m_sectors = (m_file.size() - kHeaderBytes + m_sector - 1) / m_sector;
        m_miniCutoff = Little(m_file, 0x38, 4);
        // The sectors of the allocation table: 109 in the header, the rest
        // in the chain of extension sectors.
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t fatCount = Little(m_file, 0x2C, 4);
        for (std::size_t i = 0; i < kHeaderFatEntries && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Little(m_file, 0x4C + i * 4, 4));
        std::uint32_t extension = Little(m_file, 0x44, 4);
        const std::size_t perExtension = m_sector / 4 - 1;
        for (std::size_t hops = 0; fatSectors.size() < fatCount && extension <= kLastRegular;
             ++hops) {
            if (hops > m_sectors || extension >= m_sectors)
                return false;
            const std::size_t at = Offset(extension);
            for (std::size_t i = 0; i < perExtension && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(Little(m_file, at + i * 4, 4));
            extension = Little(m_file, at + perExtension * 4, 4);
        }
        if (fatSectors.size() < fatCount || fatCount > m_sectors)
            return false;
        for (std::uint32_t sector : fatSectors) {
            if (sector >= m_sectors)
                return false;
            for (std::size_t i = 0; i < m_sector / 4; ++i)
                m_fat.push_back(Little(m_file, Offset(sector) + i * 4, 4));
        }
        return Chain(Little(m_file, 0x30, 4), m_directory)
            && ReadMini(Little(m_file, 0x3C, 4));
    }

    std::optional<std::string> Find(std::string_view name) const
    {
        for (std::size_t at = 0; at + kEntryBytes <= m_directory.size(); at += kEntryBytes) {
            const std::string_view entry(m_directory.data() + at, kEntryBytes);
            if (entry[0x42] != 2 || !NameIs(entry, name)) // a stream of that name
                continue;
            const std::uint32_t start = Little(entry, 0x74, 4);
            const std::uint32_t size = Little(entry, 0x78, 4);
            std::string bytes;
            const bool found = size < m_miniCutoff ? MiniChain(start, bytes) : Chain(start, bytes);
            if (!found || bytes.size() < size)
                return std::nullopt;
            bytes.resize(size);
            return bytes;
        }
        return std::nullopt;
    }

private:
    std::size_t Offset(std::uint32_t sector) const { return kHeaderBytes + sector * m_sector; }

    static bool NameIs(std::string_view entry, std::string_view name)
    {
        const std::uint32_t length = Little(entry, 0x40, 2);
        if (length != (name.size() + 1) * 2)
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            char c = entry[i * 2];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            char n = name[i];
            if (n >= 'a' && n <= 'z')
                n = static_cast<char>(n - 'a' + 'A');
            if (c != n || entry[i * 2 + 1] != 0)
                return false;
        }
        return true;
    }

    // The sectors of a chain, in order; false on a sector outside the
    // file or a chain longer than the file has sectors.
    bool Chain(std::uint32_t sector, std::string& bytes) const
    {
        bytes.clear();
        for (std::size_t hops = 0; sector != kEndOfChain; ++hops) {
            if (hops >= m_sectors || sector >= m_sectors || sector >= m_fat.size())
                return false;
            const std::size_t at = Offset(sector);
            bytes.append(m_file.substr(at, m_sector));
            sector = m_fat[sector];
        }
        return true;
    }

    bool ReadMini(std::uint32_t miniFatStart)
    {
        // The mini stream is the root entry's (the directory's first).
        if (m_directory.size() < kEntryBytes)
            return false;
        const std::uint32_t rootStart = Little(m_directory, 0x74, 4);
        if (rootStart != kEndOfChain && !Chain(rootStart, m_mini))
            return false;
        std::string table;
        if (miniFatStart != kEndOfChain && !Chain(miniFatStart, table))
            return false;
        for (std::size_t at = 0; at + 4 <= table.size(); at += 4)
            m_miniFat.push_back(Little(table, at, 4));
        return true;
    }

    bool MiniChain(std::uint32_t sector, std::string& bytes) const
    {
        constexpr std::size_t kMini = 64;
        bytes.clear();
        for (std::size_t hops = 0; sector != kEndOfChain; ++hops) {
            if (hops > m_miniFat.size() || sector >= m_miniFat.size()
                || (sector + 1) * kMini > m_mini.size())
                return false;
            bytes.append(m_mini.substr(sector * kMini, kMini));
            sector = m_miniFat[sector];
        }
        return true;
    }

    std::string_view m_file;
    std::size_t m_sector = 512;
    std::size_t m_sectors = 0;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::string m_directory;
    std::string m_mini;
};

} // namespace

std::optional<std::string> CCompoundFile::Stream(std::string_view file, std::string_view name)
{
    CReader reader(file);
    if (!reader.Open())
        return std::nullopt;
    return reader.Find(name);
}
