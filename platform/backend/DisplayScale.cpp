/*
 * Maps logical to native pixels at a factor clamped to 1 to 3 at construction, so every method can
 * divide by it. Present clips the logical rectangle to both images, then copies rows at factor 1,
 * or scales through pixman with a nearest or bilinear filter. After scaling, it redraws the
 * source's text runs at native size over the scaled pixels.
 */
#include "platform/backend/DisplayScale.h"

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace nuv {
namespace {

// Division that rounds down for a positive b: a = -1, b = 2 gives -((1 + 1) / 2) = -1 rather than
// 0, and 5 / 2 gives 2.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

TDisplayScale::TDisplayScale(int factor, TScaleFilter filter) : FFactor(std::clamp(factor, 1, 3)), FFilter(filter)
{
}

TRect TDisplayScale::ToNative(const TRect& r) const
{
    return {r.Left * FFactor, r.Top * FFactor, r.Right * FFactor, r.Bottom * FFactor};
}

TPoint TDisplayScale::ToNative(TPoint p) const { return {p.X * FFactor, p.Y * FFactor}; }

std::vector<TRect> TDisplayScale::ToNative(const std::vector<TRect>& rects) const
{
    std::vector<TRect> out;
    out.reserve(rects.size());
    for (const TRect& r : rects)
        out.push_back(ToNative(r));
    return out;
}

TPoint TDisplayScale::ToLogical(TPoint native) const
{
    return {FloorDiv(native.X, FFactor), FloorDiv(native.Y, FFactor)};
}

TRect TDisplayScale::Present(const TPixelBuffer& src, const TRect& r, TPixel* dst, int dstStride, int dstWidth,
                             int dstHeight) const
{
    // The source clip happens in logical pixels and the destination clip in native ones. For
    // example, r (0,0,10,10) at factor 2 into a 15 by 30 image gives native (0,0,15,20).
    TRect n = ToNative(r.Intersect(src.BoundsRect())).Intersect({0, 0, dstWidth, dstHeight});
    if (n.IsEmpty() || src.Pixels.empty())
        return {};
    // At factor 1 the coordinates agree, so rows are copied straight across, and the text runs are
    // not drawn again on this path.
    if (FFactor == 1) {
        for (int y = n.Top; y < n.Bottom; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(dstStride) + n.Left, src.Row(y) + n.Left,
                        static_cast<size_t>(n.Width()) * sizeof(TPixel));
        return n;
    }
    // pixman reads the source through the inverse transform: a native pixel
    // centre (x + 0.5) samples the logical point (x + 0.5) / factor.
    pixman_image_t* from = pixman_image_create_bits_no_clear(
        PIXMAN_x8r8g8b8, src.Width, src.Height, const_cast<uint32_t*>(src.Pixels.data()), src.Width * 4);
    pixman_image_t* to =
        pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, dstWidth, dstHeight, dst, dstStride * 4);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1.0 / FFactor), pixman_double_to_fixed(1.0 / FFactor));
    pixman_image_set_transform(from, &t);
    // Smooth sampling at the buffer's edge repeats the edge rather than
    // blending with transparent black.
    pixman_image_set_repeat(from, FFilter == sfSmooth ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    pixman_image_set_filter(from, FFilter == sfSmooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // OP_SRC replaces destination pixels instead of blending. Source and destination both start at
    // n's corner because the transform maps native positions back to logical ones.
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, n.Left, n.Top, 0, 0, n.Left, n.Top, n.Width(),
                             n.Height());
    // Unreffing frees only pixman's wrappers; the pixel memory stays with src and the caller.
    pixman_image_unref(from);
    pixman_image_unref(to);
    // Runs are drawn after the scaled copy, so their glyphs cover the scaled ones.
    for (const auto& run : src.TextRuns)
        PresentText(*run, r, dst, dstStride, n);
    return n;
}

// Puts back the pixels under a text run and draws its glyphs at full size,
// where the run still shows inside the logical rectangle r.
void TDisplayScale::PresentText(const TTextRun& run, const TRect& r, TPixel* dst, int dstStride,
                                const TRect& native) const
{
    const TRect& area = run.Area;
    // A run whose saved pixels do not fill its area exactly is skipped, which keeps the indexing
    // into Under below within it.
    if (area.Intersect(r).IsEmpty() || run.Under.size() != static_cast<size_t>(area.Width() * area.Height()))
        return;
    for (const TRect& showing : run.Showing) {
        TRect part = ToNative(showing.Intersect(r)).Intersect(native);
        for (int y = part.Top; y < part.Bottom; ++y) {
            // y / FFactor is the logical row, and Under holds the area row by row. With factor 2,
            // area.Top 10 and native y 21, this is logical row 10, Under's first row.
            const TPixel* under = run.Under.data() + static_cast<size_t>((y / FFactor - area.Top) * area.Width());
            TPixel* row = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
            for (int x = part.Left; x < part.Right; ++x)
                row[x] = under[x / FFactor - area.Left];
        }
        // Glyphs go only onto parts left after clipping to what was presented.
        if (!part.IsEmpty())
            run.Render(FFactor, dst, dstStride, part);
    }
}

}  // namespace nuv
