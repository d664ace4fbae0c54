#pragma once
// Faces and rendered glyphs for canvas text. A font (name, height, style)
// is resolved once through fontconfig; the designs' "MS Sans Serif" and
// friends map to DejaVu Sans. A character the font lacks is looked up once
// among the installed fonts, and drawn from the one fontconfig names.
// Glyphs are rendered once and kept while the cache has users; when the
// last lets go, faces and glyphs are given back, and the next text opens
// the faces again from the files resolved before. FreeType and fontconfig
// stay loaded, configuration and all, once started.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/GraphicsObjects.h"

struct hb_font_t;

namespace nuv {

struct TGlyph {
    int Left = 0;      // from the pen position to the bitmap's left edge
    int Top = 0;       // from the baseline up to the bitmap's top edge
    int Advance = 0;   // pixels to the next pen position
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;  // Width x Height, 0..255
    bool Missing = false;           // the face has no such character: this is its box
};

class TFontFace {
public:
    TFontFace(std::string file, int pixels, unsigned style) : FFile(std::move(file)), FPixels(pixels), FStyle(style) {}
    virtual ~TFontFace() = default;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;  // positive, below the baseline
    virtual const TGlyph& Glyph(char32_t ch) = 0;
    // The face's number for ch's glyph; 0 when it has none.
    virtual uint32_t GlyphIndex(char32_t ch) = 0;
    // A glyph by its number, as shaping picks them.
    virtual const TGlyph& GlyphAt(uint32_t index) = 0;
    // HarfBuzz's font over this face, made when first asked for; null for
    // the box face or when HarfBuzz cannot be loaded.
    virtual hb_font_t* ShapingFont() { return nullptr; }
    int Height() const { return Ascent() + Descent(); }
    // The font file (empty for the box face), the em in pixels, and the
    // fsBold / fsItalic the font was asked with.
    const std::string& File() const { return FFile; }
    int Pixels() const { return FPixels; }
    unsigned Style() const { return FStyle; }

private:
    std::string FFile;
    int FPixels;
    unsigned FStyle;
};

// The face for font; never null (a built-in fallback draws boxes if no font file loads).
// It lives until the font cache is released.
TFontFace* FontFaceFor(const TFont& font);
// The face of a font file at a size; never null, and lives as FontFaceFor's.
TFontFace* FontFaceForFile(const std::string& file, int pixels);
// A face of another installed font that has ch, at face's size and style;
// null when no installed font has it. Found through fontconfig once per
// character and style, and kept across releases.
TFontFace* FallbackFaceFor(const TFontFace& face, char32_t ch);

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
