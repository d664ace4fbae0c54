#pragma once
// A block of 32-bit pixels, rows top to bottom without padding.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/TextRun.h"
#include "platform/gdi/Types.h"

namespace nuv {

struct TPixelBuffer {
    int Width = 0;
    int Height = 0;
    std::vector<TPixel> Pixels;
    // A window's back buffer on a high-density screen keeps the text drawn
    // into it, for the present to draw again at the screen's size.
    bool KeepsTextRuns = false;
    std::vector<std::shared_ptr<TTextRun>> TextRuns;

    void Resize(int width, int height, TPixel fill = 0xFF000000u)
    {
        Width = std::max(width, 0);
        Height = std::max(height, 0);
        Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill);
        TextRuns.clear();
    }
    // Told before r's pixels are drawn over: text there no longer shows.
    void DrawnOver(const TRect& r)
    {
        std::erase_if(TextRuns, [&](const std::shared_ptr<TTextRun>& run) { return run->DrawnOver(r); });
    }
    TPixel* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    const TPixel* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    TRect BoundsRect() const { return {0, 0, Width, Height}; }
    // r's rows one after another (r within the buffer).
    void CopyRect(const TRect& r, std::vector<TPixel>& out) const
    {
        const size_t width = static_cast<size_t>(r.Width());
        out.resize(width * static_cast<size_t>(r.Height()));
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy_n(Row(y) + r.Left, width, out.data() + static_cast<size_t>(y - r.Top) * width);
    }
};

}  // namespace nuv
