#include "HelperProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// How often the caller's cancel is asked about while the helper runs.
constexpr int kPollMs = 40;

using Clock = std::chrono::steady_clock;

// The helper's own side of a spawn: its standard input and output, no other
// descriptor of the caller, the signals at their defaults and none blocked
// (the caller's threads may block some, and a caller may ignore SIGPIPE).
class CSpawnSetup {
public:
    CSpawnSetup(int input, int output)
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        m_ok = posix_spawn_file_actions_adddup2(&m_actions, input, STDIN_FILENO) == 0
            && posix_spawn_file_actions_adddup2(&m_actions, output, STDOUT_FILENO) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        m_ok = m_ok && posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1) == 0;
#endif
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGALRM, SIGXFSZ})
            sigaddset(&defaults, signal);
        m_ok = m_ok && posix_spawnattr_setsigmask(&m_attributes, &none) == 0
            && posix_spawnattr_setsigdefault(&m_attributes, &defaults) == 0
            && posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)
                == 0;
    }
    ~CSpawnSetup()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;

    bool Ok() const { return m_ok; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    bool m_ok = false;
};

void Kill(pid_t child)
{
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

CHelperProcess::EResult CHelperProcess::Run(const SRun& run, std::string& output, int& error)
{
    output.clear();
    error = 0;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        error = errno;
        return EResult::CannotStart;
    }
    pid_t child = -1;
    {
        const CSpawnSetup setup(run.input, pipe[1]);
        std::vector<char> program(run.program.begin(), run.program.end());
        program.push_back('\0');
        std::vector<char> argument(run.argument.begin(), run.argument.end());
        argument.push_back('\0');
        char* argv[] = {program.data(), argument.data(), nullptr};
        error = setup.Ok() ? posix_spawn(&child, program.data(), setup.Actions(), setup.Attributes(),
                                         argv, environ)
                           : ENOMEM;
    }
    ::close(pipe[1]);
    if (error != 0) {
        ::close(pipe[0]);
        return EResult::CannotStart;
    }

    const auto deadline = Clock::now() + std::chrono::milliseconds(run.timeLimitMs);
    const auto expired = [&] { return run.timeLimitMs > 0 && Clock::now() >= deadline; };
    const auto stopped = [&] { return run.cancelled && run.cancelled(); };
    EResult result = EResult::Done;
    char buffer[64 * 1024];
    for (;;) {
        if (stopped()) {
            result = EResult::Cancelled;
            break;
        }
        if (expired()) {
            result = EResult::TimedOut;
            break;
        }
        pollfd wait {pipe[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, kPollMs);
        if (ready <= 0)
            continue; // a timeout or a signal: ask again
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break; // the end of its output (or a pipe that cannot be read)
        if (output.size() + static_cast<std::size_t>(n) > run.maxOutput) {
            result = EResult::TooMuch;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    if (result != EResult::Done) {
        Kill(child);
        output.clear();
        return result;
    }
    // Its output has ended; so must the helper, within the same bounds.
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done < 0 && errno == EINTR)
            continue;
        if (done == child) {
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok)
                output.clear();
            return ok ? EResult::Done : EResult::Failed;
        }
        if (done < 0) {
            output.clear();
            return EResult::Failed;
        }
        if (stopped() || expired()) {
            Kill(child);
            output.clear();
            return stopped() ? EResult::Cancelled : EResult::TimedOut;
        }
        ::usleep(kPollMs * 1000 / 4);
    }
}
