#include "platform/system/Sound.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/backend/AudioOutput.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/system/WaveFile.h"

namespace nuv {

namespace {

// Files larger than this are no sound effect; refusing them keeps a wrong
// name from reading a whole disk image into memory.
constexpr std::streamoff kMaxFileSize = 256 << 20;
// A synchronous call waits this long beyond the sound's own length at most.
constexpr uint32_t kSyncSlackMs = 2000;

bool ReadFile(const char* name, std::vector<uint8_t>& bytes)
{
    std::ifstream file(name, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxFileSize)
        return false;
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

// The length of an in-memory image as its RIFF header gives it.
size_t RiffLength(const uint8_t* image, size_t bound)
{
    if (bound < 8 || std::memcmp(image, "RIFF", 4) != 0)
        return std::min<size_t>(bound, 8);
    uint32_t length = GetLE<uint32_t>({image, bound}, 4);
    return std::min<size_t>(bound, size_t{length} + 8);
}

}  // namespace

BOOL sndPlaySoundA(LPCSTR pszSound, UINT fuSound, size_t cbMemory)
{
    // Stopping needs no device: none opened means nothing plays.
    if (!pszSound) {
        if (TAudioOutput* playing = OpenedAudioOutput())
            playing->Stop();
        return TRUE;
    }
    TAudioOutput* output = AudioOutput();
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
    TWaveSound sound;
    if (!ParseWave(image, size, sound) || !output->Play(sound.Format, sound.Samples, sound.Size))
        return FALSE;
    if (!(fuSound & SND_ASYNC))
        output->Wait(static_cast<uint32_t>(sound.Frames() * 1000 / sound.Format.Rate) + kSyncSlackMs);
    return TRUE;
}

}  // namespace nuv
