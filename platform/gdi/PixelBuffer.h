#pragma once
// A block of 32-bit pixels, rows top to bottom without padding.
#include <cstdint>
#include <vector>

#include "platform/gdi/Types.h"

namespace nuv {

struct TPixelBuffer {
    int Width = 0;
    int Height = 0;
    std::vector<TPixel> Pixels;

    void Resize(int width, int height, TPixel fill = 0xFF000000u)
    {
        Width = std::max(width, 0);
        Height = std::max(height, 0);
        Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill);
    }
    TPixel* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    const TPixel* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    TRect BoundsRect() const { return {0, 0, Width, Height}; }
};

}  // namespace nuv
