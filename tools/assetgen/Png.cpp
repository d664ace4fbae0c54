/*
 * Encodes a floating-point colour image and a separate alpha plane as a complete PNG file in
 * memory. The file holds one IHDR, one zlib-compressed IDAT of unfiltered RGBA rows, and IEND,
 * each framed by Chunk.
 */
#include "tools/assetgen/Png.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace nuv::art {

namespace {

uint8_t Byte(float v) { return uint8_t(Clamp01(v) * 255.f + 0.5f); }

void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// Writes the length, the four-byte type, the data, then a CRC-32 over the type and data only,
// which is why start is taken after the length.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBig32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> PngFile(const TImage& colour, const TPlane& alpha)
{
    // Each row: filter type 0, then R, G, B, A. Fully transparent pixels are
    // stored black so that nothing hidden leaks into the file.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(colour.Height) * (1 + size_t(colour.Width) * 4));
    for (int y = 0; y < colour.Height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < colour.Width; ++x) {
            // Alpha is rounded first, so a value under half a step, about 0.002, counts as
            // transparent and its colour is stored black.
            uint8_t a = Byte(alpha.Get(x, y));
            TRgb c = a ? colour.At(x, y) : TRgb{};
            raw.insert(raw.end(), {Byte(c.R), Byte(c.G), Byte(c.B), a});
        }
    }
    // compressBound is the largest possible output; compress2 then updates packedSize to the real
    // size.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress a PNG image");
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBig32(header, uint32_t(colour.Width));
    PutBig32(header, uint32_t(colour.Height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, not interlaced
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});
    return file;
}

}  // namespace nuv::art
