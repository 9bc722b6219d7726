/*
 * Forks a child that takes the school lock, reports the result through one pipe and waits on a
 * second until the parent closes it or kills the child.
 */
#include "support/LockHolder.h"

#include "foundation/SchoolLock.h"

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

CLockHolder::CLockHolder(const std::string& folder, const std::string& action)
{
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const CSchoolLock lock(folder, action);
        const char held = lock.IsHeld() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(3);
        char any = 0;
        // Nothing is ever written here: the read returns 0 once the parent closes its end, which
        // needs the child's own copy closed first.
        [[maybe_unused]] const ssize_t n = ::read(release[0], &any, 1); // until released
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char held = 0;
    // Blocks until the child has tried the lock; a child that dies before answering gives end of
    // file, so false.
    m_held = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
}

CLockHolder::~CLockHolder()
{
    Release();
}

void CLockHolder::Release()
{
    if (m_pid <= 0)
        return;
    ::close(m_release);
    ::waitpid(m_pid, nullptr, 0);
    // Makes a later Release, Kill or the destructor do nothing.
    m_pid = -1;
}

bool CLockHolder::Kill()
{
    if (m_pid <= 0)
        return false;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    ::close(m_release);
    m_pid = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
