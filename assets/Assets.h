#pragma once
// The game's pictures, image lists and icon, read from their embedded stored
// forms through the same stream readers a window design uses.
#include "assets/AssetData.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"

namespace nuv {

enum TAssetPicture {
    apMainNormal, apMainPress, apMainActive,        // NuvImagePanelBrk
    apNameNormal, apNamePress, apNameActive,        // NuvImagePanelName
    apScoresNormal, apScoresPress, apScoresActive,  // NuvImagePanelHS
    apBoardBackground,                              // NuvBrikko.BGImage
    apNextBackground,                               // NuvBrikko.NextBGImage
    apDisplay,                                      // ImageDisp.Picture
    apNext,                                         // ImageNext.Picture
    apSettingsNormal, apSettingsPress, apSettingsActive  // NuvImagePanelSettings
};
constexpr int kAssetPictureCount = apSettingsActive + 1;

enum TAssetImageList {
    alBoxes,  // ImageListBoxes
    alDigits  // ImageListNum
};

// Replaces picture's graphic with the stored one.
void LoadAssetPicture(TAssetPicture which, TPicture& picture);
// Replaces the list's size and images with the stored ones.
void LoadAssetImageList(TAssetImageList which, TImageList& list);
// The 32 x 32 program icon as 0xAARRGGBB pixels, alpha 0 where transparent.
TPixelBuffer AssetIconPixels();

// The stored form by its file name ("MainNormal.pic", "Boxes.il", ...);
// raises EInvalidGraphic for an unknown name.
const TStoredAsset& StoredAsset(const char* name);
const char* AssetPictureName(TAssetPicture which);
const char* AssetImageListName(TAssetImageList which);

}  // namespace nuv
