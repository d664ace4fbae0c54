#include "platform/system/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace nuv {

HINSTANCE ShellExecuteA(HWND, const char* Operation, const char* File, const char*, const char*, int)
{
    if (!File || !*File)
        return SE_ERR_FNF;
    if (Operation && *Operation && std::strcmp(Operation, "open") != 0)
        return SE_ERR_NOASSOC;
    // The opener is started as a grandchild so that it never lingers as a zombie
    // of ours and we never wait for the browser.
    pid_t child = fork();
    if (child < 0)
        return SE_ERR_NOASSOC;
    if (child == 0) {
        pid_t opener = 0;
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(File), nullptr};
        int rc = posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 42 : SE_ERR_NOASSOC;
}

}  // namespace nuv
