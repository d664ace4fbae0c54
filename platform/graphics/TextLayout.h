#pragma once
// TTextLayout: one line of text placed glyph by glyph, left to right as it
// shows. Plain text (every character below kFirstLaidOutChar, all in the
// font) is placed a character a glyph with the font's advances, the way
// canvas text draws it without a layout. Any other text is cut into runs
// of one direction (FriBidi), script and face (the font's own, or another
// installed font that has the characters), each run shaped by HarfBuzz,
// and the runs put in the order they show. Carets and selections map from
// positions in the text to x through the same runs.
//
// A layout points into the font cache: use it before the cache is next
// released (it is, at the earliest, when a window hides).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/FontCache.h"

namespace nuv {

struct TShapeApi;

// Characters from here up (combining marks, Greek and every script after
// it) may need shaping, joining or another direction; below it are Latin
// letters and their accented forms, one glyph each, left to right.
constexpr char32_t kFirstLaidOutChar = 0x300;

struct TLaidGlyph {
    TFontFace* Face;     // the font's own face or a fallback
    const TGlyph* Glyph;
    uint32_t Id;         // Face's glyph number; the character itself when !Shaped
    bool Shaped;
    int X;               // pen position from the line's left edge
    int Raise;           // above the baseline (marks placed by shaping)
};

class TTextLayout {
public:
    TTextLayout(const TFont& font, const std::string& text);

    // The font's own face.
    TFontFace* Face() const { return FFace; }
    const std::vector<TLaidGlyph>& Glyphs() const { return FGlyphs; }
    int Width() const { return FWidth; }
    // False for plain text, placed without shaping.
    bool Shaped() const { return FShaped; }

    // x of a caret at byte pos of the text (a character boundary): at the
    // end of the character before it in that character's direction, or at
    // the start of the first character for pos 0.
    int CaretX(size_t pos) const;
    // The x ranges [first, second) showing bytes [from, to), left to right.
    std::vector<std::pair<int, int>> Spans(size_t from, size_t to) const;
    // The caret position next to pos on screen, to the left or right; pos
    // itself at the line's edge. Positions whose carets coincide follow
    // each other in text order.
    size_t StepLeft(size_t pos) const { return Step(pos, -1); }
    size_t StepRight(size_t pos) const { return Step(pos, +1); }

private:
    // Where one character of the text shows.
    struct TCharBox {
        size_t Pos;  // its first byte
        int Left;
        int Right;
        bool Rtl;
    };

    void PlaceCharacters(const std::vector<uint32_t>& chars, bool fallbacks);
    void Shape(const TShapeApi& api, const std::vector<uint32_t>& chars);
    size_t Step(size_t pos, int direction) const;
    size_t CharAt(size_t pos) const;

    TFontFace* FFace;
    size_t FSize;
    std::vector<TLaidGlyph> FGlyphs;
    std::vector<TCharBox> FChars;  // in text order
    int FWidth = 0;
    bool FShaped = false;
};

}  // namespace nuv
