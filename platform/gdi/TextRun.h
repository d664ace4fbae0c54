#pragma once
// TTextRun: text drawn into a pixel buffer, kept so that a high-density
// present can draw it again at its own size instead of enlarging the small
// glyphs. It remembers the pixels under the text and which parts of its
// area still show it; drawing anything over a part takes that part away.
#include <vector>

#include "platform/gdi/Types.h"

namespace nuv {

class TTextRun {
public:
    virtual ~TTextRun() = default;

    // Draws the glyphs factor times larger onto native pixels (rows stride
    // pixels apart, the buffer's origin at dst), only inside clip (native).
    virtual void Render(int factor, TPixel* dst, int stride, const TRect& clip) const = 0;

    TRect Area;                 // the buffer's pixels the text box covers
    std::vector<TPixel> Under;  // Area's pixels before the glyphs, row by row
    std::vector<TRect> Showing; // the parts of Area not drawn over since

    // Takes r out of Showing; true when nothing shows any more.
    bool DrawnOver(const TRect& r);
};

}  // namespace nuv
