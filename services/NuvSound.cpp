#include "services/NuvSound.h"


namespace nuv {

TNuvSound::TPlaySoundProc TNuvSound::PlaySoundProc = &sndPlaySoundA;

TNuvSound::TNuvSound(TComponent* AOwner) : TComponent(AOwner) {}

TNuvSound::~TNuvSound() { ReleaseBuffer(); }

void TNuvSound::SetFileName(const std::string& Value)
{
    FFileName = Value;
    FWAVLocation = wlInFile;
}

void TNuvSound::SetWAVLocation(TLocation Value)
{
    FWAVLocation = Value;
    if (Value == wlInMemory)
        FFileName.clear();
}

// The player copies what it plays, but a buffer is still never let go while
// a sound may be playing from it: stopping first costs nothing.
void TNuvSound::ReleaseBuffer()
{
    if (FWAVData)
        PlaySoundProc(nullptr, SND_NODEFAULT, 0);
    FWAVData.reset();
}

void TNuvSound::AllocBuffer(int32_t Size)
{
    ErrorCode = 0;
    if (FWAVLocation == wlInFile)
        return;
    ReleaseBuffer();
    FWAVSize = Size;
    if (Size == 0)
        return;
    if (Size < 0) {
        ErrorCode = 2;
        return;
    }
    // calloc: zeroed pages that cost nothing until written, so a huge
    // size from a broken file never touches memory a short read leaves.
    FWAVData.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(Size), 1)));
    if (!FWAVData)
        ErrorCode = 2;
}

void TNuvSound::LoadFromStream(TStream* Stream, int32_t Size)
{
    ErrorCode = 0;
    if (FWAVLocation == wlInFile)
        return;
    AllocBuffer(Size);
    if (ErrorCode != 0 || !FWAVData)
        return;
    int64_t got = 0;
    try {
        got = Stream ? Stream->Read(FWAVData.get(), FWAVSize) : 0;
    } catch (...) {
        got = 0;
    }
    if (got < 0)
        got = 0;
    // What did not arrive stays zero (silence), never stale memory.
    if (got != FWAVSize)
        ErrorCode = 3;
}

void TNuvSound::Play()
{
    ErrorCode = 0;
    BOOL played = FALSE;
    if (FWAVLocation == wlInFile) {
        UINT flags = FSyncPlay ? SND_NODEFAULT : SND_ASYNC | SND_NODEFAULT;
        played = PlaySoundProc(FFileName.c_str(), flags, 0);
    } else {
        UINT flags = FSyncPlay ? SND_NODEFAULT | SND_MEMORY : SND_ASYNC | SND_NODEFAULT | SND_MEMORY;
        played = PlaySoundProc(reinterpret_cast<LPCSTR>(FWAVData.get()), flags, static_cast<size_t>(FWAVSize));
    }
    if (!played)
        ErrorCode = 4;
}

}  // namespace nuv
