#include "platform/system/Sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/backend/AudioOutput.h"
#include "platform/forms/Application.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/system/WaveFile.h"

namespace nuv {

namespace {

// Files larger than this are no sound effect; refusing them keeps a wrong
// name from reading a whole disk image into memory.
constexpr long kMaxFileSize = 256 << 20;
// A synchronous call waits this long beyond the sound's own length at most.
constexpr uint32_t kSyncSlackMs = 2000;

bool ReadFile(const char* name, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name, "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    long size = std::ftell(file.get());
    if (size < 0 || size > kMaxFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// The length of an in-memory image as its RIFF header gives it.
size_t RiffLength(const uint8_t* image, size_t bound)
{
    if (bound < 8 || std::memcmp(image, "RIFF", 4) != 0)
        return std::min<size_t>(bound, 8);
    uint32_t length = GetLE<uint32_t>({image, bound}, 4);
    return std::min<size_t>(bound, size_t{length} + 8);
}

// The application's audio output, if there is an application.
TAudioOutput* Output()
{
    TBackend* backend = Application ? Application->Backend() : nullptr;
    return backend ? backend->Audio() : nullptr;
}

// The sound's clip, converted on its first play only.
std::shared_ptr<const TAudioClip> ClipOf(TAudioOutput& output, const TWaveSound& sound)
{
    auto key = TClipCache::KeyOf(sound.Format, sound.Samples, sound.Size);
    std::shared_ptr<const TAudioClip> clip;
    if (!output.Clips().Find(key, clip)) {
        clip = ConvertClip(sound.Format, sound.Samples, sound.Size);
        output.Clips().Add(key, clip);
    }
    return clip;
}

}  // namespace

BOOL sndPlaySoundA(LPCSTR pszSound, UINT fuSound, size_t cbMemory)
{
    TAudioOutput* output = Output();
    if (!pszSound) {
        if (output)
            output->Stop();
        return TRUE;
    }
    if (!output || ((fuSound & SND_NOSTOP) && output->IsPlaying()))
        return FALSE;
    std::vector<uint8_t> file;
    const auto* image = reinterpret_cast<const uint8_t*>(pszSound);
    size_t size = 0;
    if (fuSound & SND_MEMORY) {
        size = RiffLength(image, cbMemory);
    } else {
        if (!ReadFile(pszSound, file))
            return FALSE;
        image = file.data();
        size = file.size();
    }
    // Parsing first refuses an overlong sound from its header, before any
    // work in proportion to the length it claims.
    TWaveSound sound;
    if (!ParseWave(image, size, sound))
        return FALSE;
    std::shared_ptr<const TAudioClip> clip = ClipOf(*output, sound);
    if (!clip)
        return FALSE;
    const uint32_t duration = clip->DurationMs();
    if (!output->Play(std::move(clip)))
        return FALSE;
    if (!(fuSound & SND_ASYNC))
        output->Wait(duration + kSyncSlackMs);
    return TRUE;
}

}  // namespace nuv
