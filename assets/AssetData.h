#pragma once
// The stored forms of the game's pictures, embedded at build time from the
// files tools/assetgen writes (the table itself is generated).
#include <cstddef>
#include <cstdint>

namespace nuv {

struct TStoredAsset {
    const char* Name;
    const uint8_t* Data;
    size_t Size;
};

extern const TStoredAsset kStoredAssets[];
extern const size_t kStoredAssetCount;

}  // namespace nuv
