#pragma once
// TJPEGImage: a JPEG picture. It keeps the file it was read from, so saving
// writes those bytes back unchanged; a picture assigned from another graphic
// is compressed on save with CompressionQuality and no chroma subsampling.
// A corrupt file raises EInvalidGraphic.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace nuv {

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    int Width() const override { return FBitmap->Width(); }
    int Height() const override { return FBitmap->Height(); }
    void Draw(TCanvas* canvas, const TRect& rect) override;
    // Reads a whole JPEG file: the rest of the stream.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    const char* ClassName() const override { return "TJPEGImage"; }
    void Assign(const TPersistent* Source) override;

    // Reads a JPEG file held in memory.
    void LoadFromBytes(const uint8_t* data, size_t size);
    // 1..100; a change takes effect at the next compression.
    int CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int value);
    // True when the file holds one grey component.
    bool Grayscale() const { return FGrayscale; }
    // The decoded pixels.
    const TBitmap& Bitmap() const { return *FBitmap; }
    // Compresses the pixels now if there is no file yet.
    void Compress();

private:
    std::unique_ptr<TBitmap> FBitmap;
    std::vector<uint8_t> FData;
    int FQuality = 90;
    bool FGrayscale = false;
};

// The codec itself, for tools and tests. Decode raises EInvalidGraphic.
void DecodeJpeg(const uint8_t* data, size_t size, TPixelBuffer& pixels, bool& grayscale);
std::vector<uint8_t> EncodeJpeg(const TPixelBuffer& pixels, int quality);

}  // namespace nuv
