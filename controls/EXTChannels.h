#pragma once
// Channels: bitmaps held as raw pixel memory laid out like a bottom-up
// device-independent bitmap. TChannel has one byte a pixel and a palette and
// can be stored as a "Data" stream; TRGBChannel is a 24-bit bitmap section
// with a canvas, into which an 8-bit channel is blended with one alpha value.
// The fades of the image buttons rest on that blend. The section's memory
// is the channel's Bits: what the canvas draws lands there, and what is
// written there is what the canvas shows.
#include <cstdint>
#include <memory>

#include "platform/classes/Events.h"
#include "platform/classes/Object.h"
#include "platform/gdi/DibSection.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

class TStream;

class EChannelError : public Exception {
    using Exception::Exception;
};

extern const char* const SChannelDepth;    // a picture that is not 8 bits a pixel
extern const char* const SChannelFormat;   // a stream that is no channel
extern const char* const SChannelSection;  // the platform refused the bitmap section

class TProChannel : public TPersistent {
public:
    explicit TProChannel(uint8_t bytesPerPixel) : FBytesPerPixel(bytesPerPixel) {}

    bool Allocated() const { return FAllocated; }
    // True obtains memory of the current size, False releases it. A failed
    // allocation leaves the channel empty.
    void SetAllocated(bool value);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    uint8_t* Bits() const { return FBits; }
    uint8_t BytesPerPixel() const { return FBytesPerPixel; }

    // Keeps the allocation state; a new size loses the pixels. Negative
    // sizes count as 0.
    void SetSize(TPoint size);
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    int64_t RowStride() const { return (int64_t(FBytesPerPixel) * FWidth + 3) / 4 * 4; }
    int64_t DataSize() const;
    // Column x of picture row y - 1: called with a rectangle's (exclusive)
    // bottom edge it gives the rectangle's lowest row, first in memory.
    uint8_t* ScanAddress(int x, int y) const
    {
        return FBits + (int64_t(FHeight) - y) * RowStride() + int64_t(x) * FBytesPerPixel;
    }

protected:
    // Derived destructors release their memory: a base destructor cannot
    // reach their FreeData.
    virtual void AllocateData() = 0;
    virtual void FreeData() = 0;

    uint8_t* FBits = nullptr;

private:
    bool FAllocated = false;
    int FWidth = 0;
    int FHeight = 0;
    uint8_t FBytesPerPixel;
};

class TChannel : public TProChannel {
public:
    explicit TChannel(bool ignorePalette);
    ~TChannel() override;

    // 256 entries of blue, green, red, 0; present while allocated.
    uint8_t* Palette() const { return FPalette.get(); }
    // The values are no palette indices: streams leave the palette zero and
    // the channel cannot be blended.
    bool IgnorePalette() const { return FIgnorePalette; }

    // Copies an allocated channel; any other source empties this one.
    void Assign(const TPersistent* Source) override;

    // The stored "Data" form: a 40-byte (or, read only, 12-byte) bitmap
    // information header, the palette and the pixel rows; four zero bytes
    // for an empty channel. A bad stream raises EChannelError and leaves
    // the channel empty.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;
    // A bitmap file: skips its 14-byte file header, then ReadData.
    void LoadFromBitmapStream(TStream& stream);
    // Whether a design stores "Data" for this channel, given the value the
    // design inherits (none, or another channel).
    bool StoresData(const TPersistent* ancestor) const;

    // Raised after data was read or copied in and after memory was released.
    TNotifyEvent OnChange;

protected:
    void AllocateData() override;
    void FreeData() override;

private:
    void ReadInfoHeader(TStream& stream, uint8_t* palette);
    void ReadCoreHeader(TStream& stream, uint8_t* palette);
    void ReadPixels(TStream& stream, const uint8_t* palette);

    bool FIgnorePalette;
    std::unique_ptr<uint8_t[]> FData;
    std::unique_ptr<uint8_t[]> FPalette;
};

// The canvas of a TRGBChannel: a memory context with the channel's bitmap
// section selected into it.
class TRGBCanvas : public TCanvas {
public:
    explicit TRGBCanvas(HBITMAP bitmap);
    ~TRGBCanvas() override;

private:
    HDC FDC;
    HGDIOBJ FOldBitmap;
};

class TRGBChannel : public TProChannel {
public:
    TRGBChannel() : TProChannel(3) {}
    ~TRGBChannel() override;

    HBITMAP BitmapHandle() const { return FBitmapHandle; }
    // Present while allocated.
    TRGBCanvas* Canvas() const { return FCanvas.get(); }

    // Lays source, its top-left corner at position, over this channel's
    // pixels inside clipRect: each of blue, green and red becomes
    // ((P - B) * alpha + B * 256) >> 8, P from the source's palette.
    // Nothing happens for an empty channel on either side, a source that
    // ignores its palette or no overlap.
    void BlendChannel(const TRect& clipRect, TPoint position, const TChannel* source, uint8_t alpha);

protected:
    void AllocateData() override;
    void FreeData() override;

private:
    HBITMAP FBitmapHandle = nullptr;
    std::unique_ptr<TRGBCanvas> FCanvas;
};

}  // namespace nuv
