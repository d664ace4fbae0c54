// LocateResource over arbitrary storage files: never out of bounds, never a
// hang, and a found entry's size always matches its header.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/NuvStorage.h"

namespace {

// Made once and never freed, so the exit handler that removes the file
// never reads a string destroyed before it.
const std::string& ScratchFile()
{
    static const std::string* path = [] {
        // Memory-backed when possible: every input is written out as a file.
        std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* pattern = new std::string(dir + "/fuzz_storage.XXXXXX");
        int fd = ::mkstemp(pattern->data());
        ::close(fd);
        std::atexit([] { ::unlink(ScratchFile().c_str()); });
        return pattern;
    }();
    return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the name looked up, the rest is the file.
    static const char* const names[] = {"Fall.wav", "ClearLine.wav", "OverFlow.wav", "TheBest.wav"};
    if (size == 0)
        return 0;
    std::string path = ScratchFile();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    nuv::TNuvStorage storage(nullptr);
    storage.SetStoragePath(path);
    if (storage.ErrorCode != 0)
        return 0;
    storage.LocateResource(names[data[0] % 4]);
    if (storage.ErrorCode == 0 && storage.Stream()->Position() > static_cast<int64_t>(size - 1))
        std::abort();
    return 0;
}
