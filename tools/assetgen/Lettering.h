#pragma once
// Lettering with FreeType: glyph coverage, and the puffy, outlined, glossy
// letters of the skins' titles.
#include <memory>
#include <string>

#include "tools/assetgen/Raster.h"

namespace nuv::art {

// One rendered character: its coverage and where its pen origin lies in it.
struct TGlyph {
    TPlane Coverage;
    float OriginX = 0, OriginY = 0;
    float Advance = 0;
    // The ink's bounds inside Coverage.
    int InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
};

class TTypeface {
public:
    // Raises std::runtime_error when the font cannot be read.
    explicit TTypeface(const std::string& path);
    ~TTypeface();
    TTypeface(const TTypeface&) = delete;
    TTypeface& operator=(const TTypeface&) = delete;

    // sizeX, sizeY: pixels per em across and down; angle in radians,
    // clockwise on screen.
    TGlyph Render(char ch, int sizeX, int sizeY, float angle = 0) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Letters collected over a picture, then painted in one go so neighbours
// share outline and shadow.
class TLetterLayer {
public:
    TLetterLayer(int width, int height);
    // Puts glyph with its pen origin at (x, y), or with its ink centred on
    // (x, y) when centre is set.
    void Stamp(const TGlyph& glyph, float x, float y, TRgb colour, bool centre);
    // Rounded letters with a dark outline, a soft shadow and a gloss lit
    // from the upper left.
    void Paint(TImage& target, float rounding, float outlineWidth) const;

private:
    TPlane FCoverage;
    TPlane FStrength;
    TImage FColour;
};

}  // namespace nuv::art
