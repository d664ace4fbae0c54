#pragma once
// Device contexts, bitmaps and palettes behind handles, as the components use
// them: a memory context with a bitmap selected into it is a surface a canvas
// can draw on. The owner of a handle deletes it.
#include <cstdint>
#include <vector>

#include "platform/gdi/PixelBuffer.h"
#include "platform/rtl/WinDef.h"

namespace nuv {


struct TGdiObject {
    virtual ~TGdiObject() = default;
};
using HGDIOBJ = TGdiObject*;

struct TBitmapObject : TGdiObject {
    TPixelBuffer Buffer;

    // Every canvas access to a rectangle of Buffer is bracketed by these. A
    // bitmap whose pixels live in memory of another layout fills the
    // rectangle from it first when the access reads, and writes back what
    // was drawn; brackets never hold writes back across one another.
    virtual void BeginDraw(const TRect& rect, bool reads) {}
    virtual void EndDraw(const TRect& rect, bool drew) {}
    // Such a bitmap may also take a rectangle drawn over whole straight into
    // that memory, sparing the round trip through Buffer: row y of rect from
    // from + y * fromStride (stride 0: one row for all). False: use Buffer.
    virtual bool PutPixels(const TRect& rect, const TPixel* from, size_t fromStride) { return false; }
};
using HBITMAP = TBitmapObject*;

struct TPaletteObject : TGdiObject {
    std::vector<TColor> Entries;
};
using HPALETTE = TPaletteObject*;

// A drawing context: where its canvas draws (the selected bitmap), with an
// origin and clip rectangles in the bitmap's coordinates. An empty clip list
// means the whole bitmap.
struct TDeviceContext {
    HBITMAP Bitmap = nullptr;
    HPALETTE Palette = nullptr;
    TPoint Origin;
    std::vector<TRect> Clip;
    TBitmapObject StockBitmap;  // selected in a new context: 1 x 1

    TPixelBuffer* Target() { return Bitmap ? &Bitmap->Buffer : nullptr; }
};
using HDC = TDeviceContext*;

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Selects a bitmap into a context; returns the one it replaces.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
BOOL DeleteObject(HGDIOBJ object);

}  // namespace nuv
