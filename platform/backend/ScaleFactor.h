#pragma once
// How many native pixels the desktop wants for one of ours: 1, 2 or 3. The
// player's NUVBRIKKO_SCALE comes first, then the desktop's font resolution
// (Xft.dpi among the X resources), then GDK_SCALE.
#include <string>

namespace nuv {

struct TScaleChoice {
    int Factor = 1;
    std::string Problem;  // one line for standard error when a setting was refused
};

// scaleVar and gdkScale are the variables' values (null when unset);
// xResources is the display's resource text ("name:\tvalue" lines).
TScaleChoice ChooseScale(const char* scaleVar, const std::string& xResources, const char* gdkScale);

}  // namespace nuv
