#pragma once
// Faces and rendered glyphs for canvas text. A font (name, height, style)
// is resolved once through fontconfig; the designs' "MS Sans Serif" and
// friends map to DejaVu Sans. Glyphs are rendered once and kept while the
// cache has users; when the last lets go, faces and glyphs are given back,
// and the next text opens the faces again from the files resolved before.
// FreeType and fontconfig stay loaded, configuration and all, once started.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/GraphicsObjects.h"

namespace nuv {

struct TGlyph {
    int Left = 0;      // from the pen position to the bitmap's left edge
    int Top = 0;       // from the baseline up to the bitmap's top edge
    int Advance = 0;   // pixels to the next pen position
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;  // Width x Height, 0..255
};

class TFontFace {
public:
    virtual ~TFontFace() = default;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;  // positive, below the baseline
    virtual const TGlyph& Glyph(char32_t ch) = 0;
    int Height() const { return Ascent() + Descent(); }
};

// The face for font; never null (a built-in fallback draws boxes if no font file loads).
// It lives until the font cache is released.
TFontFace* FontFaceFor(const TFont& font);

// Users of the fonts (windows showing text). Removing the last one
// releases the font cache.
void AddFontUser();
void RemoveFontUser();
// Gives back every face and its glyphs.
void ReleaseFontCache();
// True while any face is held.
bool FontCacheLoaded();

// Decodes one UTF-8 character at pos, moving pos past it; bad bytes give U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t& pos);

}  // namespace nuv
