// Tests never touch the player's own settings store: unless a test run says
// otherwise, the hive is a file of this run's own.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
const bool kPrivateHive = [] {
    std::string path = "/tmp/nuvbrikko-tests-" + std::to_string(getpid()) + ".sqlite3";
    setenv("NUVBRIKKO_REGISTRY", path.c_str(), 0);
    return true;
}();
}  // namespace
