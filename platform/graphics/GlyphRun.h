#pragma once
// TGlyphRun: a canvas text run that draws itself again at a larger size.
// Glyphs come from the same font at factor times its height and stand at
// factor times their logical pen positions, so the text keeps its layout
// (and the caret its place) while its shapes are rendered, not enlarged.
#include <string>
#include <vector>

#include "platform/gdi/TextRun.h"
#include "platform/graphics/GraphicsObjects.h"

namespace nuv {

class TGlyphRun : public TTextRun {
public:
    TGlyphRun(const TFont& font, TPixel ink, int baseline);

    // A character whose pen position is penX (buffer pixels).
    void Add(char32_t ch, int penX) { FGlyphs.push_back({ch, penX}); }
    void Render(int factor, TPixel* dst, int stride, const TRect& clip) const override;

private:
    struct TPlaced {
        char32_t Char;
        int PenX;
    };
    std::string FName;
    int FHeight;
    unsigned FStyle;
    TPixel FInk;
    int FBaseline;  // buffer pixels
    std::vector<TPlaced> FGlyphs;
};

}  // namespace nuv
