/*
 * Makes and frees the objects behind context, bitmap and palette handles; a new memory context
 * begins with its own 1 x 1 stock bitmap selected, so drawing on it has a surface before any
 * bitmap is selected.
 */
#include "platform/gdi/Gdi.h"

namespace nuv {

HDC CreateCompatibleDC(HDC)
{
    auto* dc = new TDeviceContext;
    dc->StockBitmap.Buffer.Resize(1, 1);
    dc->Bitmap = &dc->StockBitmap;
    return dc;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    delete dc;
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    auto* bitmap = new TBitmapObject;
    bitmap->Buffer.Resize(width, height);
    return bitmap;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    // Anything but a bitmap, a palette or region included, fails the cast and leaves the context
    // unchanged.
    auto* bitmap = dynamic_cast<HBITMAP>(object);
    if (!dc || !bitmap)
        return nullptr;
    HBITMAP old = dc->Bitmap;
    dc->Bitmap = bitmap;
    return old;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    if (!dc)
        return nullptr;
    HPALETTE old = dc->Palette;
    dc->Palette = palette;
    return old;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    delete object;
    return TRUE;
}

}  // namespace nuv
