/*
 * Set turns possibly overlapping rectangles into sorted, merged spans per row, clipped to the
 * image and indexed by FRowStart. Apply walks a dirty area row by row, zeroing pixels outside the
 * spans and setting full alpha inside them. With no outline, every pixel of the area is made
 * opaque.
 */
#include "platform/backend/OutlineAlpha.h"

#include <algorithm>

namespace nuv {

void TOutlineAlpha::Set(const std::vector<TRect>& outline, int width, int height)
{
    FShaped = !outline.empty();
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    FSpans.clear();
    // With FHeight + 1 starts, row y's spans always end at FRowStart[y + 1], the last row
    // included.
    FRowStart.assign(static_cast<size_t>(FHeight) + 1, 0);
    if (!FShaped)
        return;
    std::vector<std::pair<int, int>> row;
    for (int y = 0; y < FHeight; ++y) {
        const size_t start = FSpans.size();
        FRowStart[static_cast<size_t>(y)] = start;
        row.clear();
        for (const TRect& r : outline)
            if (y >= r.Top && y < r.Bottom && r.Right > 0 && r.Left < FWidth && !r.IsEmpty())
                row.push_back({std::max(r.Left, 0), std::min(r.Right, FWidth)});
        // Sorting by left edge lets one pass merge overlapping or touching spans: (0,5), (3,8) and
        // (8,10) become (0,10).
        std::sort(row.begin(), row.end());
        for (const auto& span : row)
            if (FSpans.size() > start && span.first <= FSpans.back().second)
                FSpans.back().second = std::max(FSpans.back().second, span.second);
            else
                FSpans.push_back(span);
    }
    FRowStart[static_cast<size_t>(FHeight)] = FSpans.size();
}

void TOutlineAlpha::Apply(TPixel* pixels, int stride, const TRect& area) const
{
    const TRect n = area.Intersect({0, 0, FWidth, FHeight});
    for (int y = n.Top; y < n.Bottom; ++y) {
        TPixel* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        if (!FShaped) {
            for (int x = n.Left; x < n.Right; ++x)
                row[x] |= 0xFF000000u;
            continue;
        }
        int x = n.Left;
        // x carries from span to span, so each gap is cleared once. The loop stops at the area's
        // right edge.
        for (size_t i = FRowStart[static_cast<size_t>(y)]; i < FRowStart[static_cast<size_t>(y) + 1] && x < n.Right; ++i) {
            const auto [from, to] = FSpans[i];
            for (; x < std::min(from, n.Right); ++x)
                row[x] = 0;
            for (x = std::max(x, from); x < std::min(to, n.Right); ++x)
                row[x] |= 0xFF000000u;
        }
        // Pixels right of the last span, or the whole row when it has none, become fully
        // transparent.
        for (; x < n.Right; ++x)
            row[x] = 0;
    }
}

}  // namespace nuv
