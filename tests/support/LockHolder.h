#pragma once

#include <string>
#include <sys/types.h>

// Another program on the same school: a child process that takes the
// school's lock for an action and keeps it until it is released or killed.
class CLockHolder {
public:
    CLockHolder(const std::string& folder, const std::string& action);
    ~CLockHolder();
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    // Whether the child got the lock.
    bool Held() const { return m_held; }
    pid_t Pid() const { return m_pid; }

    // The child lets the lock go and ends.
    void Release();
    // The child dies by SIGKILL, releasing nothing itself; true when it did.
    bool Kill();

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held = false;
};
