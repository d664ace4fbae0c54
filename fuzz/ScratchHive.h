#pragma once
// A store of the fuzz target's own for the registry functions, in
// memory-backed storage where there is some (each input makes durable
// writes), removed with its journal files when the target ends.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline void UseScratchHive(const char* name)
{
    // Each input's writes go through SQLite's large buffers: no lookaside
    // keeps them off fresh pages every time.
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    static std::string path = dir + "/fuzz_" + name + "." + std::to_string(::getpid()) + ".sqlite3";
    ::setenv("NUVBRIKKO_REGISTRY", path.c_str(), 1);
    std::atexit([] {
        for (const char* suffix : {"", "-wal", "-shm"})
            ::unlink((path + suffix).c_str());
    });
}
