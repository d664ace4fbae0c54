#pragma once
// sndPlaySoundA: plays a WAV file or an in-memory WAV image on the one audio
// voice. A new sound stops the one playing; a null sound only stops.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/rtl/WinDef.h"

namespace nuv {


enum : UINT {
    SND_SYNC = 0x0000,  // return once the sound has played
    SND_ASYNC = 0x0001,
    SND_NODEFAULT = 0x0002,  // no fallback sound for one that cannot play
    SND_MEMORY = 0x0004,  // pszSound points to a WAV image
    SND_NOSTOP = 0x0010,  // fail instead of stopping a sound that plays
};

// Plays on the application's audio output. Returns FALSE at once for a
// missing or unreadable file, data that is no playable WAV, a sound longer
// than kMaxClipMs, or no audio device (or no application). With SND_MEMORY the image's length comes
// from its RIFF header unless cbMemory bounds it: callers that know the
// buffer's size pass it, so a lying header cannot make the player read past
// the buffer. The samples are converted (on a sound's first play only) and
// copied before the call returns.
BOOL sndPlaySoundA(LPCSTR pszSound, UINT fuSound, size_t cbMemory = std::numeric_limits<size_t>::max());

}  // namespace nuv
