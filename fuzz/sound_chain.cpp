// The game's own sound chain over arbitrary storage files, as the main
// window runs it for its four sounds: the storage lookup, the sound
// component's load and a play on the headless audio output. Whatever the
// headers claim, nothing reads out of bounds, and no play takes long or
// grows memory (the fuzzer's timeout and memory limit catch both).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "services/NuvSound.h"
#include "services/NuvStorage.h"

namespace {

// Made once and never freed, so the exit handler that removes the file
// never reads a string destroyed before it.
const std::string& ScratchFile()
{
    static const std::string* path = [] {
        auto* pattern = new std::string("/tmp/fuzz_sound_chain.XXXXXX");
        int fd = ::mkstemp(pattern->data());
        ::close(fd);
        std::atexit([] { ::unlink(ScratchFile().c_str()); });
        return pattern;
    }();
    return *path;
}

// Offsets of the chunks named id ("fmt " or "data") anywhere in the file.
std::vector<size_t> Chunks(const uint8_t* data, size_t size, const char* id, size_t minSize)
{
    // memmem rather than a loop of compares: the fuzzer traces each compare
    // in this file, and the game's own storage file is 140 KB.
    std::vector<size_t> found;
    for (size_t i = 0; i + minSize <= size;) {
        const void* hit = ::memmem(data + i, size - i, id, 4);
        if (!hit)
            break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - data);
        if (i + minSize <= size)
            found.push_back(i);
        ++i;
    }
    return found;
}

void Put(uint8_t* at, uint32_t value, size_t width)
{
    for (size_t b = 0; b < width; ++b)
        at[b] = static_cast<uint8_t>(value >> (8 * b));
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Half the mutations are libFuzzer's own. The other half set a field of a
// WAV header inside the file (the rate as often as the others together,
// channels, block size, bits, data length) to a boundary value, as a
// damaged or hostile storage file would have it: a byte-level mutation of a
// 140 KB file seldom lands on those few bytes, and the header is where a
// small file asks for hours of sound.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 2 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    static const uint32_t values[] = {0, 1, 2, 3, 7, 8, 24, 64, 255, 11025, 768000, 768001, 0x7FFFFFFF, 0xFFFFFFFF};
    const uint32_t value = values[random() % std::size(values)];
    if (random() % 6 == 0) {
        auto chunks = Chunks(data, size, "data", 8);
        if (chunks.empty())
            return LLVMFuzzerMutate(data, size, maxSize);
        Put(data + chunks[random() % chunks.size()] + 4, value, 4);
        return size;
    }
    auto chunks = Chunks(data, size, "fmt ", 24);
    if (chunks.empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    static const struct {
        size_t Offset, Width;
    } fields[] = {{12, 4}, {10, 2}, {20, 2}, {22, 2}};  // rate, channels, block size, bits
    const auto& field = fields[random() % 2 ? 0 : 1 + random() % 3];
    Put(data + chunks[random() % chunks.size()] + field.Offset, value, field.Width);
    return size;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One application for the whole run, as in the game: its audio output
    // keeps the clips converted so far.
    new nuv::TApplication(std::make_unique<nuv::THeadlessBackend>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = {"Fall.wav", "ClearLine.wav", "OverFlow.wav", "TheBest.wav"};
    const std::string& path = ScratchFile();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    nuv::TNuvStorage storage(nullptr);
    storage.SetStoragePath(path);
    if (storage.ErrorCode != 0)
        return 0;
    for (const char* name : names) {
        storage.LocateResource(name);
        if (storage.ErrorCode != 0)
            continue;
        nuv::TNuvSound sound(nullptr);
        sound.SetWAVLocation(nuv::wlInMemory);
        sound.LoadFromStream(storage.Stream(), storage.ResSize());
        sound.Play();
    }
    return 0;
}
