#pragma once

#include <sys/resource.h>

// Makes every write of this process past `bytes` into a file fail (EFBIG),
// as a full disk would fail a save half-way, for as long as the object
// lives. The signal such a write raises is ignored meanwhile.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};
