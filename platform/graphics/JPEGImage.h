#pragma once
// TJPEGImage: a JPEG picture. It keeps the file it was read from (or refers to
// it, for a file bound into the program), so saving writes those bytes back
// unchanged; a picture assigned from another graphic
// is compressed on save with CompressionQuality and no chroma subsampling.
// Reading checks the headers and keeps the file; the pixels are decoded when
// first drawn or asked for, so looks never shown cost neither time nor memory,
// and ReleaseDecoded gives them back until the next draw.
// A corrupt file raises EInvalidGraphic: a bad header when read, bad data
// when decoded; no pixels of a picture that failed to decode are ever shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace nuv {

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    int Width() const override { return FPending ? FWidth : FBitmap->Width(); }
    int Height() const override { return FPending ? FHeight : FBitmap->Height(); }
    void Draw(TCanvas* canvas, const TRect& rect) override;
    // Reads a whole JPEG file: the rest of the stream.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    const char* ClassName() const override { return "TJPEGImage"; }
    void Assign(const TPersistent* Source) override;

    // Reads a JPEG file held in memory.
    void LoadFromBytes(const uint8_t* data, size_t size);
    // Reads a JPEG file that stays in memory, unchanged, as long as the
    // program runs (a file bound into it): the image refers to it instead
    // of keeping a copy.
    void ReferBytes(const uint8_t* data, size_t size);
    // 1..100; a change takes effect at the next compression.
    int CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int value);
    // True when the file holds one grey component.
    bool Grayscale() const { return FGrayscale; }
    // The decoded pixels (decoding them now if not yet done).
    const TBitmap& Bitmap() const;
    // False while the file's pixels wait to be decoded.
    bool Decoded() const { return !FPending; }
    // Compresses the pixels now if there is no file yet.
    void Compress();
    // Drops the decoded pixels when the file is kept to decode them from.
    void ReleaseDecoded() override;

private:
    void Decode() const;
    // Keeps file as the picture's once its headers are read.
    void TakeFile(std::vector<uint8_t> file);
    // Takes a file once its headers are read: owned holds its bytes, or is
    // empty when they are referred to. Its pixels wait to be decoded.
    void Adopt(const uint8_t* data, size_t size, std::vector<uint8_t> owned);
    void OwnFile(std::vector<uint8_t> file);

    std::unique_ptr<TBitmap> FBitmap;
    // The file: FOwned's bytes, or bytes that outlive the image (ReferBytes).
    const uint8_t* FFile = nullptr;
    size_t FFileSize = 0;
    std::vector<uint8_t> FOwned;
    // The file's pixels are not in FBitmap yet; FWidth and FHeight are the header's.
    mutable bool FPending = false;
    int FWidth = 0;
    int FHeight = 0;
    int FQuality = 90;
    bool FGrayscale = false;
};

// The codec itself, for tools and tests. Decode raises EInvalidGraphic.
void DecodeJpeg(const uint8_t* data, size_t size, TPixelBuffer& pixels, bool& grayscale);
// Reads the headers only (size, components); raises EInvalidGraphic as Decode does.
void ReadJpegHeader(const uint8_t* data, size_t size, int& width, int& height, bool& grayscale);
std::vector<uint8_t> EncodeJpeg(const TPixelBuffer& pixels, int quality);

}  // namespace nuv
