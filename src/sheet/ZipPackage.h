#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct zip;

// The zip container of an Office Open XML file, opened from bytes in
// memory with libzip. Members are read in chunks, and all reads together
// stop at a limit on the unpacked bytes, so that a small file that unpacks
// to gigabytes (a zip bomb) is refused, not unpacked.
class CZipPackage {
public:
    static constexpr std::size_t kMaxUnpackedBytes = 200u << 20;

    CZipPackage() = default;
    ~CZipPackage();
    CZipPackage(const CZipPackage&) = delete;
    CZipPackage& operator=(const CZipPackage&) = delete;

    // False when the bytes are not a readable zip container. The bytes must
    // outlive the package.
    bool Open(std::string_view bytes);
    // Whether a member of that name is there (ASCII case ignored, as
    // spreadsheet programs do).
    bool Has(const std::string& member) const;

    enum class EReadResult { Ok, Missing, Damaged, TooLarge, Refused };
    // Hands the member's bytes to `consume` chunk by chunk; a chunk that
    // `consume` refuses (returns false) ends the read with Refused.
    EReadResult Read(const std::string& member,
                     const std::function<bool(const char*, std::size_t)>& consume);

private:
    zip* m_archive = nullptr;
    std::size_t m_unpacked = 0;
};
