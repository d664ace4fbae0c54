/*
 * Implements TCanvas's pixel primitives. Every drawing call turns a logical rectangle into
 * target-buffer rectangles through ForEachClipped, which adds the context origin and cuts the
 * rectangle by the buffer bounds and the clip list. Each read or write of the context's bitmap
 * object is bracketed by a TDrawing, so BeginDraw and EndDraw see the exact rectangle. Public
 * operations end by calling Changed, which runs OnChange. FillPixels and BlitPixels do not call
 * it, which lets Rectangle make several fills and report once.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Graphic.h"

namespace nuv {

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// With no context, or no bitmap object behind it, the bracket does nothing. reads tells BeginDraw
// whether current pixels are needed, and draws tells EndDraw whether they changed. The destructor
// closes the bracket even when the body throws.
TCanvas::TDrawing::TDrawing(const TCanvas& canvas, const TRect& rect, bool reads, bool draws)
    : FBitmap(canvas.FHandle ? canvas.FHandle->Bitmap : nullptr), FRect(rect), FDraws(draws)
{
    if (FBitmap)
        FBitmap->BeginDraw(FRect, reads);
}

TCanvas::TDrawing::~TDrawing()
{
    if (FBitmap)
        FBitmap->EndDraw(FRect, FDraws);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange();
}

// No target gives an empty rectangle. Otherwise the box is the target bounds when there is no clip
// list, or else the union of the clip rectangles, each cut to those bounds. The box is then
// shifted back by the origin into logical coordinates.
TRect TCanvas::ClipRect() const
{
    TPixelBuffer* target = Target();
    if (!target)
        return {};
    TRect box;
    if (FHandle->Clip.empty())
        box = target->BoundsRect();
    else
        for (const TRect& r : FHandle->Clip)
            box = box.Union(r.Intersect(target->BoundsRect()));
    return box.Offset(-FHandle->Origin.X, -FHandle->Origin.Y);
}

void TCanvas::FillPixels(const TRect& rect, TPixel pixel)
{
    TPixelBuffer* target = Target();
    // One row of the colour serves a bitmap that takes whole rows itself.
    TPixel row[256];
    // Pieces up to 256 pixels wide are first offered to the bitmap's PutPixels with one row of the
    // colour. When PutPixels declines, or the piece is wider than row, the rows are filled
    // directly inside a TDrawing that does not read.
    ForEachClipped(rect, [&](const TRect& r) {
        if (r.Width() <= int(std::size(row))) {
            std::fill_n(row, r.Width(), pixel);
            if (FHandle->Bitmap->PutPixels(r, row, 0))
                return;
        }
        TDrawing drawing(*this, r, false, true);
        for (int y = r.Top; y < r.Bottom; ++y)
            std::fill_n(target->Row(y) + r.Left, r.Width(), pixel);
    });
}

void TCanvas::BlitPixels(int x, int y, const TPixelBuffer& source, const TRect& srcRect, const uint8_t* mask)
{
    TPixelBuffer* target = Target();
    if (!target)
        return;
    TRect src = srcRect.Intersect(source.BoundsRect());
    // Keep the destination where srcRect asked for it, even when clipped.
    int dx = x - srcRect.Left + FHandle->Origin.X;
    int dy = y - srcRect.Top + FHandle->Origin.Y;
    // The clipped source rectangle is moved to its logical destination, so clipping on either side
    // shrinks the same pieces.
    ForEachClipped(src.Offset(x - srcRect.Left, y - srcRect.Top), [&](const TRect& r) {
        // Unmasked pieces may go to PutPixels with the source row and its width; a masked copy
        // always takes the direct path.
        if (!mask && FHandle->Bitmap->PutPixels(r, source.Row(r.Top - dy) + (r.Left - dx), size_t(source.Width)))
            return;
        // A mask keeps some pixels as they are: those must be read first.
        TDrawing drawing(*this, r, mask != nullptr, true);
        for (int ty = r.Top; ty < r.Bottom; ++ty) {
            int sy = ty - dy;
            const TPixel* from = source.Row(sy) + (r.Left - dx);
            TPixel* to = target->Row(ty) + r.Left;
            if (!mask) {
                std::memcpy(to, from, sizeof(TPixel) * static_cast<size_t>(r.Width()));
                continue;
            }
            // The mask has one byte per source pixel, laid out with the source's width, so it is
            // indexed by source row and column.
            const uint8_t* m = mask + static_cast<size_t>(sy) * static_cast<size_t>(source.Width) + (r.Left - dx);
            for (int i = 0; i < r.Width(); ++i)
                if (!m[i])
                    to[i] = from[i];
        }
    });
}

void TCanvas::FillRect(const TRect& rect)
{
    // A clear brush draws nothing and reports no change.
    if (FBrush.Style() == bsClear)
        return;
    FillPixels(rect, ColorToPixel(FBrush.Color()));
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    // Corners given in either order are normalised first.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const bool filled = FBrush.Style() == bsSolid;
    if (filled && FPen.Color() == FBrush.Color()) {
        // Outline and inside alike: one fill (the common "solid block" case).
        FillPixels({left, top, right, bottom}, ColorToPixel(FBrush.Color()));
        Changed();
        return;
    }
    // The fill is inset by one pixel on every side, and the four one-pixel edges then go on top in
    // the pen colour.
    if (filled)
        FillPixels({left + 1, top + 1, right - 1, bottom - 1}, ColorToPixel(FBrush.Color()));
    if (FPen.Width() > 0 && right > left && bottom > top) {
        TPixel pen = ColorToPixel(FPen.Color());
        FillPixels({left, top, right, top + 1}, pen);
        FillPixels({left, bottom - 1, right, bottom}, pen);
        FillPixels({left, top, left + 1, bottom}, pen);
        FillPixels({right - 1, top, right, bottom}, pen);
    }
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // The graphic draws itself at its own size; a null or empty graphic draws nothing and does not
    // call Changed.
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    graphic->Draw(this, rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& srcRect)
{
    // Changed is only called when something was copied.
    if (source && CopyPixels(dest, *source, srcRect))
        Changed();
}

bool TCanvas::CopyPixels(const TRect& dest, const TCanvas& source, const TRect& srcRect)
{
    TPixelBuffer* from = source.Target();
    if (!from || !Target())
        return false;
    // srcRect is in source's logical coordinates; adding its origin gives buffer coordinates, and
    // the reading bracket covers that area for the whole copy.
    TRect src = srcRect.Offset(source.FHandle->Origin.X, source.FHandle->Origin.Y);
    TDrawing reading(source, src, true, false);
    if (dest.Width() == src.Width() && dest.Height() == src.Height()) {
        // Copying a canvas onto itself goes through a copy of the source.
        if (from == Target()) {
            // Blitting a buffer onto itself would read pixels already overwritten wherever the two
            // areas overlap.
            TPixelBuffer copy = *from;
            BlitPixels(dest.Left, dest.Top, copy, src);
        } else {
            BlitPixels(dest.Left, dest.Top, *from, src);
        }
        return true;
    }
    if (dest.IsEmpty() || src.IsEmpty())
        return false;
    TPixelBuffer scaled;
    scaled.Resize(dest.Width(), dest.Height());
    for (int y = 0; y < scaled.Height; ++y) {
        // Nearest-neighbour scaling by integer division. Example: a source width of 4 onto a
        // destination width of 8 maps x 5 to 5 * 4 / 8 = 2. Source positions outside the buffer
        // become opaque black.
        int sy = src.Top + y * src.Height() / dest.Height();
        for (int x = 0; x < scaled.Width; ++x) {
            int sx = src.Left + x * src.Width() / dest.Width();
            bool inside = sx >= 0 && sy >= 0 && sx < from->Width && sy < from->Height;
            scaled.Row(y)[x] = inside ? from->Row(sy)[sx] : 0xFF000000u;
        }
    }
    BlitPixels(dest.Left, dest.Top, scaled, scaled.BoundsRect());
    return true;
}

TColor TCanvas::Pixel(int x, int y) const
{
    TPixelBuffer* target = Target();
    if (!target)
        return clNone;
    // Converts logical coordinates to buffer coordinates; anything outside the buffer, or no
    // target at all, reads as clNone.
    x += FHandle->Origin.X;
    y += FHandle->Origin.Y;
    if (x < 0 || y < 0 || x >= target->Width || y >= target->Height)
        return clNone;
    TDrawing reading(*this, Bounds(x, y, 1, 1), true, false);
    return PixelToColor(target->Row(y)[x]);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    // A one-pixel fill, clipped like any other drawing.
    FillPixels(Bounds(x, y, 1, 1), ColorToPixel(color));
    Changed();
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

}  // namespace nuv
