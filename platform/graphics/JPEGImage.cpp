/*
 * Wraps libjpeg to read headers, decode into a pixel buffer and encode. An error manager turns
 * fatal errors, corrupt-data warnings and too many scans into a longjmp back to the calling
 * function, which destroys the libjpeg object and raises EInvalidGraphic. TJPEGImage keeps a file
 * (owned in FOwned or referred to) and fills its TBitmap lazily. Adopt reads only the header and
 * sets FPending, Decode runs on the first draw or Bitmap call, and ReleaseDecoded empties the
 * bitmap again while a file remains. Compress makes a file from pixels that have none, which
 * SaveToStream relies on.
 */
#include "platform/graphics/JPEGImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {

// Caps what a header may ask us to allocate, and the work a crafted
// progressive file with endless scans may cause.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
constexpr int kMaxScans = 500;

// libjpeg's own handler ends the process. Ours jumps back to the call that
// started the work, which then raises EInvalidGraphic. No C++ object with a
// destructor lives in the frames the jump crosses (they are all libjpeg's).
struct TJpegErrors {
    jpeg_error_mgr Manager;  // first, so libjpeg's pointer to it is ours too
    std::jmp_buf Jump;
    // The text is copied here before the jump, so it is still there when the caller raises the
    // exception.
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info, const char* message)
{
    // Valid because Manager is TJpegErrors' first member and info->err points at it.
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    // "%s" copies the message as text, cut to fit JMSG_LENGTH_MAX.
    std::snprintf(errors->Message, sizeof errors->Message, "%s", message);
    // Makes the caller's setjmp return 1, taking its error branch.
    std::longjmp(errors->Jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    // format_message builds libjpeg's text for the error code it recorded.
    info->err->format_message(info, message);
    Fail(info, message);
}

// A warning about corrupt data would let a broken picture through, half grey.
void EmitMessage(j_common_ptr info, int level)
{
    // libjpeg passes -1 for warnings; trace messages (level 0 and up) are dropped.
    if (level < 0)
        ErrorExit(info);
}

void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr info)
{
    // input_scan_number counts the scans read so far; the hook is set only when decoding, and the
    // is_decompressor test keeps the cast valid.
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        Fail(info, "too many scans");
}

void InstallErrors(jpeg_error_mgr& manager, j_common_ptr info)
{
    // err must be set before jpeg_create_*, which uses it; jpeg_std_error fills the defaults that
    // the three handlers below replace.
    info->err = jpeg_std_error(&manager);
    manager.error_exit = ErrorExit;
    manager.emit_message = EmitMessage;
    manager.output_message = OutputMessage;
}

[[noreturn]] void Invalid(const char* message) { throw EInvalidGraphic(std::string("JPEG image is not valid: ") + message); }

}  // namespace

void ReadJpegHeader(const uint8_t* data, size_t size, int& width, int& height, bool& grayscale)
{
    jpeg_decompress_struct info;
    TJpegErrors errors;
    InstallErrors(errors.Manager, reinterpret_cast<j_common_ptr>(&info));
    // Returns 0 now; an error raised later inside libjpeg comes back here with 1.
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        Invalid(errors.Message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Tested in 64 bits before anything is allocated; the limit 2^26 is 8192 × 8192, so 10000 ×
    // 10000 is refused.
    if (uint64_t(info.image_width) * info.image_height > kMaxPixels)
        Fail(reinterpret_cast<j_common_ptr>(&info), "picture too large");
    width = int(info.image_width);
    height = int(info.image_height);
    grayscale = info.num_components == 1;
    jpeg_destroy_decompress(&info);
}

void DecodeJpeg(const uint8_t* data, size_t size, TPixelBuffer& pixels, bool& grayscale)
{
    jpeg_decompress_struct info;
    TJpegErrors errors;
    jpeg_progress_mgr progress{};
    InstallErrors(errors.Manager, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        Invalid(errors.Message);
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = Progress;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (uint64_t(info.image_width) * info.image_height > kMaxPixels)
        Fail(reinterpret_cast<j_common_ptr>(&info), "picture too large");
    grayscale = info.num_components == 1;
    info.out_color_space = JCS_EXT_BGRA;  // straight into 0xAARRGGBB words, alpha opaque
    jpeg_start_decompress(&info);
    // The output size is known only after jpeg_start_decompress, so the buffer is sized here.
    pixels.Resize(int(info.output_width), int(info.output_height));
    while (info.output_scanline < info.output_height) {
        // Each scanline is written straight into its buffer row, one row per call.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.Row(int(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

std::vector<uint8_t> EncodeJpeg(const TPixelBuffer& pixels, int quality)
{
    // Empty pictures are refused before libjpeg is involved.
    if (pixels.Width <= 0 || pixels.Height <= 0)
        throw EInvalidGraphic("Cannot compress an empty picture");
    jpeg_compress_struct info;
    TJpegErrors errors;
    // jpeg_mem_dest allocates this buffer with malloc, so it is freed with std::free on both the
    // error and normal paths.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    InstallErrors(errors.Manager, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        throw EInvalidGraphic(errors.Message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(pixels.Width);
    info.image_height = JDIMENSION(pixels.Height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    // jpeg_set_defaults picks the file's colour space from in_color_space, so that must be set
    // first.
    jpeg_set_defaults(&info);
    // Quality is clamped to 1..100; TRUE forces baseline-compatible tables.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    // Builds Huffman tables for this image, a smaller file for an extra pass.
    info.optimize_coding = TRUE;
    // Full-resolution colour: thin coloured rims would bleed with subsampling.
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(pixels.Row(int(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied into the vector before the libjpeg buffer is freed.
    std::vector<uint8_t> result(out, out + outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return result;
}

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) { FBitmap->SetPixelFormat(pf24bit); }

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Decode() const
{
    if (!FPending)
        return;
    TPixelBuffer pixels;
    bool grayscale = false;
    // If decoding throws, FPending stays true and FBitmap stays empty, so nothing of the broken
    // picture is shown, and the next call tries again.
    DecodeJpeg(FFile, FFileSize, pixels, grayscale);
    FBitmap->Pixels() = std::move(pixels);
    FPending = false;
}

const TBitmap& TJPEGImage::Bitmap() const
{
    Decode();
    return *FBitmap;
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect)
{
    // A canvas that draws nowhere (a hidden window's control) needs no pixels.
    if (!canvas->Handle() || !canvas->Handle()->Bitmap)
        return;
    Decode();
    FBitmap->Draw(canvas, rect);
}

void TJPEGImage::LoadFromStream(TStream& stream)
{
    // Everything from the current position to the end; a negative count becomes 0.
    int64_t left = stream.Size() - stream.Position();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(left, 0)));
    stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
    TakeFile(std::move(bytes));
}

void TJPEGImage::LoadFromBytes(const uint8_t* data, size_t size) { TakeFile(std::vector<uint8_t>(data, data + size)); }

// An empty owned vector marks the bytes as referred to, not kept.
void TJPEGImage::ReferBytes(const uint8_t* data, size_t size) { Adopt(data, size, {}); }

void TJPEGImage::TakeFile(std::vector<uint8_t> file)
{
    // The pointer is taken before the move, and stays valid because the vector's buffer moves with
    // it.
    const uint8_t* data = file.data();
    size_t size = file.size();
    Adopt(data, size, std::move(file));
}

void TJPEGImage::Adopt(const uint8_t* data, size_t size, std::vector<uint8_t> owned)
{
    int width = 0;
    int height = 0;
    bool grayscale = false;
    // The header is read before any member changes, so a bad header throws and leaves the image as
    // it was.
    ReadJpegHeader(data, size, width, height, grayscale);
    FOwned = std::move(owned);  // a moved vector keeps its bytes where data points
    FFile = data;
    FFileSize = size;
    // While pending, Width and Height report FWidth and FHeight from the header, not the emptied
    // bitmap.
    FBitmap->Pixels() = TPixelBuffer{};
    FWidth = width;
    FHeight = height;
    FPending = true;
    FGrayscale = grayscale;
    Changed();
}

void TJPEGImage::Compress()
{
    // A file already held is never re-encoded, so a quality change affects only pixels without a
    // file.
    if (FFileSize == 0 && !FBitmap->Empty())
        OwnFile(EncodeJpeg(FBitmap->Pixels(), FQuality));
}

void TJPEGImage::OwnFile(std::vector<uint8_t> file)
{
    FOwned = std::move(file);
    FFile = FOwned.data();
    FFileSize = FOwned.size();
}

void TJPEGImage::ReleaseDecoded()
{
    // Pixels that came from elsewhere (an assigned bitmap) have no file yet.
    if (FPending || FFileSize == 0)
        return;
    // Saved so Width and Height still report the size while the pixels are gone.
    FWidth = FBitmap->Width();
    FHeight = FBitmap->Height();
    FBitmap->Pixels() = TPixelBuffer{};
    FPending = true;
}

void TJPEGImage::SaveToStream(TStream& stream)
{
    Compress();
    // Compress first, so pixels assigned from another graphic get a file before writing.
    stream.WriteBuffer(FFile, int64_t(FFileSize));
}

// E.g. 150 becomes 100 and 0 becomes 1.
void TJPEGImage::SetCompressionQuality(int value) { FQuality = std::clamp(value, 1, 100); }

void TJPEGImage::Assign(const TPersistent* Source)
{
    if (auto* jpeg = dynamic_cast<const TJPEGImage*>(Source)) {
        // Pixels not yet decoded stay so in the copy.
        FBitmap->Pixels() = jpeg->FBitmap->Pixels();
        FPending = jpeg->FPending;
        FWidth = jpeg->FWidth;
        FHeight = jpeg->FHeight;
        // A file referred to is referred to again; one of its own is copied.
        if (jpeg->FOwned.empty()) {
            FOwned.clear();
            FFile = jpeg->FFile;
            FFileSize = jpeg->FFileSize;
        } else {
            OwnFile(jpeg->FOwned);
        }
        FQuality = jpeg->FQuality;
        FGrayscale = jpeg->FGrayscale;
        Changed();
        return;
    }
    if (dynamic_cast<const TGraphic*>(Source)) {
        // Any other graphic gives its pixels through the bitmap, and the file is dropped so the
        // next save compresses them.
        FBitmap->Assign(Source);
        FPending = false;
        // OwnFile({}) sets FFileSize to 0, which Compress and ReleaseDecoded read as having no
        // file.
        OwnFile({});
        FGrayscale = false;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

}  // namespace nuv
