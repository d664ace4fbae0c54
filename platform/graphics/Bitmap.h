#pragma once
// TBitmap: pixels in memory with a canvas to draw on them. Pixels are held as
// 32-bit words whatever the depth; PixelFormat is the depth the bitmap was
// read with and is written with.
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

namespace nuv {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const override { return FHandle->Buffer.Width; }
    int Height() const override { return FHandle->Buffer.Height; }
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    // Resizes; the pixels become black.
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat value) { FPixelFormat = value; }

    TCanvas* Canvas() { return &FCanvas; }
    HBITMAP Handle() const { return FHandle.get(); }
    // The palette of a paletted bitmap; null otherwise. The bitmap owns it.
    HPALETTE Palette() const { return FPalette.get(); }
    void SetPalette(std::vector<TColor> entries);

    TPixel* ScanLine(int row) { return FHandle->Buffer.Row(row); }
    const TPixel* ScanLine(int row) const { return FHandle->Buffer.Row(row); }
    TPixelBuffer& Pixels() { return FHandle->Buffer; }
    const TPixelBuffer& Pixels() const { return FHandle->Buffer; }

    void Draw(TCanvas* canvas, const TRect& rect) override;
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    const char* ClassName() const override { return "TBitmap"; }
    void Assign(const TPersistent* Source) override;

    // Marks the pixels changed after direct ScanLine writes.
    void PixelsChanged() { Changed(); }

private:
    std::unique_ptr<TBitmapObject> FHandle;
    std::unique_ptr<TPaletteObject> FPalette;
    TDeviceContext FDC;
    TCanvas FCanvas;
    TPixelFormat FPixelFormat = pfDevice;
};

}  // namespace nuv
