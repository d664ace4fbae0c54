#pragma once
// Test helpers that let ImageMagick's convert produce picture files and say
// what pixels it reads from them: an independent second opinion.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/PixelBuffer.h"

namespace nuv::testing {

inline bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

// A fresh folder removed with the object.
class TTempDir {
public:
    TTempDir()
    {
        char pattern[] = "/tmp/nuvtest.XXXXXX";
        FPath = mkdtemp(pattern);
    }
    ~TTempDir() { std::filesystem::remove_all(FPath); }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes pixels as a binary PPM, the plainest input convert takes.
inline void WritePpm(const std::string& path, const TPixelBuffer& pixels)
{
    std::string header = "P6\n" + std::to_string(pixels.Width) + " " + std::to_string(pixels.Height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (TPixel p : pixels.Pixels) {
        bytes.push_back(uint8_t(p >> 16));
        bytes.push_back(uint8_t(p >> 8));
        bytes.push_back(uint8_t(p));
    }
    WriteBytes(path, bytes);
}

// The pixels ImageMagick reads from a file, through its PPM output.
inline TPixelBuffer PixelsByConvert(const std::string& path)
{
    TPixelBuffer pixels;
    std::string command = "convert '" + path + "' -depth 8 ppm:-";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return pixels;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    pclose(pipe);
    // "P6", width, height, maxval, each followed by white space.
    size_t pos = 2;
    int fields[3] = {};
    for (int& field : fields) {
        while (pos < bytes.size() && std::isspace(bytes[pos]))
            ++pos;
        while (pos < bytes.size() && std::isdigit(bytes[pos]))
            field = field * 10 + (bytes[pos++] - '0');
    }
    ++pos;
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6' || fields[2] != 255
        || bytes.size() - pos < size_t(fields[0]) * size_t(fields[1]) * 3)
        return pixels;
    pixels.Resize(fields[0], fields[1]);
    for (size_t i = 0; i < pixels.Pixels.size(); ++i, pos += 3)
        pixels.Pixels[i] = 0xFF000000u | (uint32_t(bytes[pos]) << 16) | (uint32_t(bytes[pos + 1]) << 8) | bytes[pos + 2];
    return pixels;
}

inline bool Convert(const std::string& arguments) { return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0; }

// The largest difference of any channel of any pixel; -1 for other sizes.
inline int MaxDifference(const TPixelBuffer& a, const TPixelBuffer& b)
{
    if (a.Width != b.Width || a.Height != b.Height)
        return -1;
    int worst = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a.Pixels[i] >> shift) & 0xFF) - int((b.Pixels[i] >> shift) & 0xFF)));
    return worst;
}

// A test picture with smooth ramps and sharp edges, in colours a palette can hold.
inline TPixelBuffer TestPattern(int width, int height, bool fewColours = false)
{
    TPixelBuffer p;
    p.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t r = uint32_t(x * 255 / std::max(width - 1, 1)), g = uint32_t(y * 255 / std::max(height - 1, 1));
            uint32_t b = ((x / 4 + y / 4) & 1) ? 200 : 40;
            if (fewColours) {
                r &= 0xC0;
                g &= 0xC0;
            }
            p.Row(y)[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    return p;
}

}  // namespace nuv::testing
