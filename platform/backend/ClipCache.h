#pragma once
// The clips an output has converted, found again by the format and samples
// of the sound they came from: a sound is converted on its first play only, and one that
// cannot play is refused at once after that. Holds a few clips and a few
// megabytes at most, the oldest going first; a clip that plays lives on in
// the voice until it is replaced.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/AudioClip.h"

namespace nuv {

class TClipCache {
public:
    struct TKey {
        uint64_t Hash = 0;
        size_t Size = 0;
        bool operator==(const TKey&) const = default;
    };
    static TKey KeyOf(const TPcmFormat& format, const uint8_t* samples, size_t size);

    // True when key was seen; clip is then null for a sound that cannot play.
    bool Find(const TKey& key, std::shared_ptr<const TAudioClip>& clip);
    void Add(const TKey& key, std::shared_ptr<const TAudioClip> clip);
    size_t Count() const { return FEntries.size(); }
    void Clear() { FEntries.clear(); }

    static constexpr size_t kMaxEntries = 16;
    static constexpr size_t kMaxBytes = 8u << 20;

private:
    struct TEntry {
        TKey Key;
        std::shared_ptr<const TAudioClip> Clip;
    };
    std::vector<TEntry> FEntries;  // most recently used last
};

}  // namespace nuv
