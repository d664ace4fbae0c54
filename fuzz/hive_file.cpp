// The store file's own contents: a crafted SQLite file opened and read
// through the registry functions, the way the game and nuvreg read it. It
// must be read or refused cleanly, and never changed when refused.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/Hive.h"
#include "platform/system/Registry.h"

namespace {

// Made once and never freed, so the exit handler that removes the files
// never reads a string destroyed before it. Memory-backed when possible.
const std::string& HiveFile()
{
    static const std::string* path = [] {
        std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* name = new std::string(dir + "/fuzz_hive." + std::to_string(::getpid()) + ".sqlite3");
        std::atexit([] {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                ::unlink((HiveFile() + suffix).c_str());
        });
        return name;
    }();
    return *path;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

// Walks a key's values and sub-keys, a few levels and entries deep.
void Walk(nuv::HKEY key, int depth)
{
    char name[256];
    std::vector<char> valueName(16384);
    for (nuv::DWORD i = 0; i < 16; ++i) {
        nuv::DWORD length = static_cast<nuv::DWORD>(valueName.size()), type = 0, size = 0;
        if (nuv::RegEnumValueA(key, i, valueName.data(), &length, nullptr, &type, nullptr, &size) !=
            nuv::ERROR_SUCCESS)
            break;
        std::vector<uint8_t> data(size);
        length = static_cast<nuv::DWORD>(valueName.size());
        nuv::DWORD got = size;
        nuv::LONG full = nuv::RegEnumValueA(key, i, valueName.data(), &length, nullptr, &type, data.data(), &got);
        // A small buffer loads no more than it takes, and is told the size
        // the full read gives, whatever the row holds in place of a blob.
        uint8_t small[4];
        nuv::DWORD room = sizeof small;
        length = static_cast<nuv::DWORD>(valueName.size());
        nuv::LONG part = nuv::RegEnumValueA(key, i, valueName.data(), &length, nullptr, &type, small, &room);
        if (full == nuv::ERROR_SUCCESS && part != nuv::ERROR_SUCCESS && part != nuv::ERROR_MORE_DATA)
            continue;  // the file failed between the reads
        if (full == nuv::ERROR_SUCCESS &&
            (got != size || room != size || (part == nuv::ERROR_MORE_DATA) != (size > sizeof small) ||
             (part == nuv::ERROR_SUCCESS && size && std::memcmp(small, data.data(), size) != 0))) {
            std::fprintf(stderr, "value %u: size %u, full read %u, small buffer %u (code %d)\n", unsigned(i),
                         unsigned(size), unsigned(got), unsigned(room), int(part));
            std::abort();
        }
    }
    for (nuv::DWORD i = 0; depth < 3 && i < 16; ++i) {
        nuv::DWORD length = sizeof name;
        if (nuv::RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != nuv::ERROR_SUCCESS)
            break;
        nuv::HKEY sub = nullptr;
        if (nuv::RegOpenKeyExA(key, name, 0, nuv::KEY_READ, &sub) == nuv::ERROR_SUCCESS) {
            Walk(sub, depth + 1);
            nuv::RegCloseKey(sub);
        }
    }
}

}  // namespace

// Every input opens and closes a few connections, each with large buffers:
// a smaller quarantine and no lookaside keep that from going through fresh
// pages every time (about four times the speed; freed memory is still
// poisoned).
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    ::setenv("NUVBRIKKO_REGISTRY", HiveFile().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = HiveFile();
    nuv::THive::Release();
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        ::unlink((path + suffix).c_str());
    if (!WriteFile(path, data, size))
        return 0;

    // Refused files say so; the reason of an earlier input must not count.
    nuv::HKEY root = nullptr;
    nuv::LONG opened = nuv::RegOpenKeyExA(nuv::HKEY_LOCAL_MACHINE, "", 0, nuv::KEY_READ, &root);
    bool refused = opened != nuv::ERROR_SUCCESS &&
                   nuv::THive::LastFailure().find("left untouched") != std::string::npos;
    if (root)
        nuv::RegCloseKey(root);
    // What the game does: its key, both values typed, then a new best. A
    // refused file would only be looked at, and refused, once more per call.
    if (!refused) {
        nuv::TRegistry reg(nuv::KEY_ALL_ACCESS);
        reg.SetRootKey(nuv::HKEY_LOCAL_MACHINE);
        (void)reg.OpenKey("SoftWare\\NuvBrikko", false);
        try {
            (void)reg.ReadInteger("Scores");
        } catch (const nuv::ERegistryException&) {
        }
        try {
            (void)reg.ReadString("PlayerName");
        } catch (const nuv::ERegistryException&) {
        }
        Walk(nuv::HKEY_LOCAL_MACHINE, 0);
        Walk(nuv::HKEY_CURRENT_USER, 0);
        if (reg.CurrentKey() && nuv::RegBeginUpdate() == nuv::ERROR_SUCCESS) {
            try {
                reg.WriteInteger("Scores", 7);
                reg.WriteString("PlayerName", "");
            } catch (const nuv::ERegistryException&) {
            }
            nuv::RegEndUpdate(true);
        }
    }
    nuv::THive::Release();
    // A file refused as not ours must be byte for byte what it was.
    if (refused) {
        std::vector<uint8_t> after = ReadFile(path);
        if (after.size() != size || (size && std::memcmp(after.data(), data, size) != 0)) {
            std::fprintf(stderr, "a refused store file was changed\n");
            std::abort();
        }
    }
    return 0;
}
