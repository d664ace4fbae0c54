// Tests never touch the player's own settings store: unless a test run says
// otherwise, the hive is a file of this run's own, removed when it ends.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Made once and never freed, so the exit handler never reads a string that
// static destruction has already taken away.
const std::string* g_hive = nullptr;
pid_t g_owner = 0;

// Only the process that made the file removes it, not a forked child.
void RemoveHive()
{
    if (getpid() != g_owner)
        return;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((*g_hive + suffix).c_str());
}

const bool kPrivateHive = [] {
    if (std::getenv("NUVBRIKKO_REGISTRY"))
        return false;
    g_owner = getpid();
    g_hive = new std::string("/tmp/nuvbrikko-tests-" + std::to_string(getpid()) + ".sqlite3");
    setenv("NUVBRIKKO_REGISTRY", g_hive->c_str(), 1);
    std::atexit(RemoveHive);
    return true;
}();

}  // namespace
