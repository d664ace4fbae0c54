/*
 * Keeps converted clips in a vector ordered by last use, oldest first. KeyOf hashes a sound's
 * samples and its format, Find moves a hit to the back, and Add appends a clip and drops entries
 * from the front until both the count limit and the byte limit hold.
 */
#include "platform/backend/ClipCache.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace nuv {

namespace {

size_t Bytes(const std::shared_ptr<const TAudioClip>& clip)
{
    // A null clip, a sound that cannot play, costs no bytes but still counts as one of
    // kMaxEntries.
    return clip ? clip->Samples.size() * sizeof(int16_t) : 0;
}

}  // namespace

TClipCache::TKey TClipCache::KeyOf(const TPcmFormat& format, const uint8_t* samples, size_t size)
{
    // A null samples pointer hashes as empty, but the key keeps size, so null sounds of different
    // sizes stay apart.
    std::string_view view(reinterpret_cast<const char*>(samples), samples ? size : 0);
    uint64_t hash = std::hash<std::string_view>{}(view);
    for (uint64_t field : {uint64_t(format.Format), uint64_t(format.Channels), uint64_t(format.Rate)})
        hash = (hash ^ field) * 0x100000001B3ull;
    return {hash, size};
}

bool TClipCache::Find(const TKey& key, std::shared_ptr<const TAudioClip>& clip)
{
    auto it = std::find_if(FEntries.begin(), FEntries.end(), [&key](const TEntry& e) { return e.Key == key; });
    if (it == FEntries.end())
        return false;
    // Rotating the hit to the back marks it most recently used and keeps the order of the rest.
    std::rotate(it, it + 1, FEntries.end());
    clip = FEntries.back().Clip;
    return true;
}

void TClipCache::Add(const TKey& key, std::shared_ptr<const TAudioClip> clip)
{
    // Removing an earlier entry for the key keeps one entry per key.
    std::erase_if(FEntries, [&key](const TEntry& e) { return e.Key == key; });
    FEntries.push_back({key, std::move(clip)});
    size_t total = 0;
    for (const TEntry& e : FEntries)
        total += Bytes(e.Clip);
    // The newest stays even alone over the limit: it is about to play.
    while (FEntries.size() > 1 && (FEntries.size() > kMaxEntries || total > kMaxBytes)) {
        total -= Bytes(FEntries.front().Clip);
        FEntries.erase(FEntries.begin());
    }
}

}  // namespace nuv
