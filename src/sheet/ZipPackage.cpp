#include "ZipPackage.h"

#include <zip.h>

#include <cstdint>
#include <vector>

CZipPackage::~CZipPackage()
{
    if (m_archive)
        zip_discard(m_archive);
}

bool CZipPackage::Open(std::string_view bytes)
{
    if (m_archive) {
        zip_discard(m_archive);
        m_archive = nullptr;
    }
    m_unpacked = 0;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return m_archive != nullptr;
}

bool CZipPackage::Has(const std::string& member) const
{
    return m_archive && zip_name_locate(m_archive, member.c_str(), ZIP_FL_NOCASE) >= 0;
}

CZipPackage::EReadResult CZipPackage::Read(
    const std::string& member, const std::function<bool(const char*, std::size_t)>& consume)
{
    if (!m_archive)
        return EReadResult::Missing;
    const zip_int64_t index = zip_name_locate(m_archive, member.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return EReadResult::Missing;
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return EReadResult::Damaged;
    std::vector<char> chunk(64 * 1024);
    EReadResult result = EReadResult::Ok;
    for (;;) {
        const zip_int64_t count = zip_fread(file, chunk.data(), chunk.size());
        if (count < 0) {
            result = EReadResult::Damaged;
            break;
        }
        if (count == 0)
            break;
        const auto size = static_cast<std::size_t>(count);
        if (size > kMaxUnpackedBytes - m_unpacked) {
            result = EReadResult::TooLarge;
            break;
        }
        m_unpacked += size;
        if (!consume(chunk.data(), size)) {
            result = EReadResult::Refused;
            break;
        }
    }
    zip_fclose(file);
    return result;
}
