#pragma once
// TGlyphRun: a canvas text run that draws itself again at a larger size.
// Glyphs come from the same font at factor times its height (and from the
// same fallback fonts at that size) and stand at factor times their logical
// pen positions, so the text keeps its layout (and the caret its place)
// while its shapes are rendered, not enlarged.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/TextRun.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/TextLayout.h"

namespace nuv {

class TGlyphRun : public TTextRun {
public:
    TGlyphRun(const TFont& font, TPixel ink, int baseline);

    // A character of the run's font whose pen position is penX (buffer pixels).
    void Add(char32_t ch, int penX) { FGlyphs.push_back({0, ch, false, penX, 0}); }
    // A laid-out glyph, from own (the face of the run's font) or a fallback.
    void Add(const TLaidGlyph& glyph, const TFontFace* own, int penX);
    void Render(int factor, TPixel* dst, int stride, const TRect& clip) const override;

private:
    struct TPlaced {
        size_t Face;  // 0: the run's font; else FFiles[Face - 1]
        uint32_t Id;  // glyph number when ByIndex, else the character
        bool ByIndex;
        int PenX;
        int Raise;
    };
    std::string FName;
    int FHeight;
    unsigned FStyle;
    TPixel FInk;
    int FBaseline;  // buffer pixels
    std::vector<TPlaced> FGlyphs;
    std::vector<std::string> FFiles;  // fallback fonts' files
};

}  // namespace nuv
