#include "platform/gdi/Types.h"

namespace nuv {

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color & 0xFFFFFF;
    switch (color & 0xFF) {
    case 1: return RGB(0, 0, 0);                // desktop background
    case 5: return RGB(255, 255, 255);          // window
    case 8: return RGB(0, 0, 0);                // window text
    case 13: return RGB(0, 120, 215);           // highlight
    case 14: return RGB(255, 255, 255);         // highlight text
    case 15: return RGB(240, 240, 240);         // button face
    case 16: return RGB(160, 160, 160);         // button shadow
    case 17: return RGB(109, 109, 109);         // grey text
    case 18: return RGB(0, 0, 0);               // button text
    case 20: return RGB(255, 255, 255);         // button highlight
    case 23: return RGB(0, 0, 0);               // tooltip text
    case 24: return RGB(255, 255, 225);         // tooltip background
    default: return RGB(200, 200, 200);
    }
}

}  // namespace nuv
