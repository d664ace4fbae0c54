// WAV images handed to the sound player, as TNuvSound hands them over: the
// parser must stay inside the buffer whatever the headers claim.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/rtl/Stream.h"
#include "platform/system/WaveFile.h"
#include "services/NuvSound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so reading one byte too far is caught.
    std::vector<uint8_t> image(data, data + size);
    nuv::TWaveSound sound;
    if (nuv::ParseWave(image.data(), image.size(), sound) &&
        sound.Frames() * static_cast<int64_t>(sound.Format.Channels) < 0)
        std::abort();

    nuv::TMemoryStream stream(std::move(image));
    nuv::TNuvSound player(nullptr);
    player.SetWAVLocation(nuv::wlInMemory);
    player.LoadFromStream(&stream, static_cast<int32_t>(size));
    player.Play();
    return 0;
}
