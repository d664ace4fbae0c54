#pragma once
// TNuvSound: one WAV sound, from a file or from a buffer filled from a
// stream, played through sndPlaySoundA. Failures leave a code and raise
// nothing: 2 the buffer could not be allocated, 3 the stream came up
// short, 4 the platform could not play the sound.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "platform/rtl/Stream.h"
#include "platform/system/Sound.h"

namespace nuv {

enum TLocation { wlInFile, wlInMemory };

class TNuvSound : public TComponent {
public:
    explicit TNuvSound(TComponent* AOwner);
    ~TNuvSound() override;

    const std::string& FileName() const { return FFileName; }
    // Also switches WAVLocation to wlInFile; the buffer stays.
    void SetFileName(const std::string& Value);
    bool SyncPlay() const { return FSyncPlay; }
    void SetSyncPlay(bool Value) { FSyncPlay = Value; }
    TLocation WAVLocation() const { return FWAVLocation; }
    // wlInMemory empties FileName; the buffer stays either way.
    void SetWAVLocation(TLocation Value);

    void AllocBuffer(int32_t Size);
    void LoadFromStream(TStream* Stream, int32_t Size);
    void Play();

    const uint8_t* WAVData() const { return FWAVData.get(); }
    int32_t WAVSize() const { return FWAVSize; }

    uint8_t ErrorCode = 0;

    // The platform call Play goes through; tests may record calls here.
    using TPlaySoundProc = BOOL (*)(LPCSTR pszSound, UINT fuSound, size_t cbMemory);
    static TPlaySoundProc PlaySoundProc;

private:
    void ReleaseBuffer();

    struct TFree {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    std::string FFileName;
    bool FSyncPlay = false;
    TLocation FWAVLocation = wlInFile;
    std::unique_ptr<uint8_t, TFree> FWAVData;
    int32_t FWAVSize = 0;
};

}  // namespace nuv
