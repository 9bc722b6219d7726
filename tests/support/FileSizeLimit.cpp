/*
 * Saves the old size limit and SIGXFSZ handler, replaces both and restores them on destruction; by
 * default the signal would end the process.
 */
#include "support/FileSizeLimit.h"

#include <csignal>
#include <stdexcept>

CFileSizeLimit::CFileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        throw std::runtime_error("getrlimit failed");
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    // Only the soft limit drops, so the destructor can raise it again without privileges.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit failed");
}

CFileSizeLimit::~CFileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
