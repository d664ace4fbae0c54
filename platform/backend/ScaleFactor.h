#pragma once
// How many native pixels the desktop wants for one of ours: 1, 2 or 3. The
// player's NUVBRIKKO_SCALE comes first, then the desktop's font resolution
// (Xft.dpi among the X resources), then GDK_SCALE.
#include <string>

#include "platform/gdi/Types.h"

namespace nuv {

// The resolutions Xft.dpi may name; others are refused.
constexpr int kLowestDpi = 24;
constexpr int kHighestDpi = 960;

struct TScaleChoice {
    int Factor = 1;
    std::string Problem;  // one line for standard error when a setting was refused
};

// scaleVar and gdkScale are the variables' values (null when unset);
// xResources is the display's resource text ("name:\tvalue" lines).
TScaleChoice ChooseScale(const char* scaleVar, const std::string& xResources, const char* gdkScale);

// The largest factor up to asked at which a window of the given logical
// size fits an area of the given native size; 1 when none does.
int LargestScaleThatFits(int asked, TPoint window, TPoint area);

}  // namespace nuv
