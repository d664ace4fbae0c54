/*
 * Finds embedded assets by name in the generated table and passes their bytes to the picture,
 * image-list and BMP readers, using read-only memory streams for the last two. Enum values map to
 * file names through fixed tables. The icon is built from two BMPs, with the mask deciding
 * transparency. Unknown names raise EInvalidGraphic.
 */
#include "assets/Assets.h"

#include <cstring>

#include "platform/graphics/BmpCodec.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {

// Bound into the program: read where it lies.
TReadOnlyMemoryStream StreamOf(const TStoredAsset& asset) { return TReadOnlyMemoryStream(asset.Data, asset.Size); }

}  // namespace

const TStoredAsset& StoredAsset(const char* name)
{
    // Linear scan; the first exact name match wins.
    for (size_t i = 0; i < kStoredAssetCount; ++i)
        if (std::strcmp(kStoredAssets[i].Name, name) == 0)
            return kStoredAssets[i];
    throw EInvalidGraphic(std::string("No stored picture ") + name);
}

const char* AssetPictureName(TAssetPicture which)
{
    // The order must follow TAssetPicture, and which must be below kAssetPictureCount.
    static const char* const names[kAssetPictureCount] = {"MainNormal.pic", "MainPress.pic", "MainActive.pic",
        "NameNormal.pic", "NamePress.pic", "NameActive.pic", "ScoresNormal.pic", "ScoresPress.pic", "ScoresActive.pic",
        "BoardBackground.pic", "NextBackground.pic", "DisplayPicture.pic", "NextPicture.pic", "SettingsNormal.pic",
        "SettingsPress.pic", "SettingsActive.pic"};
    return names[which];
}

// Any value other than alBoxes maps to the digits list.
const char* AssetImageListName(TAssetImageList which) { return which == alBoxes ? "Boxes.il" : "Digits.il"; }

void LoadAssetPicture(TAssetPicture which, TPicture& picture)
{
    // Bound into the program, a JPEG's file is referred to where it lies.
    const TStoredAsset& asset = StoredAsset(AssetPictureName(which));
    picture.ReadStoredData(asset.Data, asset.Size);
}

void LoadAssetImageList(TAssetImageList which, TImageList& list)
{
    TReadOnlyMemoryStream stream = StreamOf(StoredAsset(AssetImageListName(which)));
    list.ReadData(stream);
}

TPixelBuffer AssetIconPixels()
{
    TReadOnlyMemoryStream colourStream = StreamOf(StoredAsset("Icon.bmp"));
    TReadOnlyMemoryStream maskStream = StreamOf(StoredAsset("IconMask.bmp"));
    TPixelBuffer pixels = ReadBmp(colourStream).Pixels;
    TPixelBuffer mask = ReadBmp(maskStream).Pixels;
    // The loop stops at the shorter buffer, so pixels beyond the mask keep their alpha.
    for (size_t i = 0; i < pixels.Pixels.size() && i < mask.Pixels.size(); ++i)
        if (mask.Pixels[i] & 0xFFFFFFu)
            pixels.Pixels[i] &= 0x00FFFFFFu;
    return pixels;
}

}  // namespace nuv
