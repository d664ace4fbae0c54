#pragma once
// Runs a test's code in a child process that file modes bind: root ignores
// them, so as root the child becomes the unprivileged user nobody (65534)
// first. The code's result is the child's exit status; it reports its
// findings on standard error. The child never returns into the test.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace nuv::testing {

constexpr int kUnprivilegedFailedToDrop = 125;

inline int RunUnprivileged(const std::function<int()>& body)
{
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kUnprivilegedFailedToDrop);
        int result = body();
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace nuv::testing
