#pragma once
// The skin pictures of the windows, each in its three looks.
#include <string>

#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Raster.h"

namespace nuv::art {

struct TSkinLooks {
    TImage Normal, Pressed, Active;
};

// The marbled, glossy surface shared by every skin.
TRgb Marble(float x, float y, float scale, uint32_t seed);

TSkinLooks MainSkin(const TTypeface& title);
TSkinLooks SmallSkin(const TTypeface& title, const std::string& caption, const TRect& button);
// The settings window's: a larger skin of the small windows' kind, with
// plates for the key table and the options and two pads lettered in face.
TSkinLooks SettingsSkin(const TTypeface& face);

}  // namespace nuv::art
