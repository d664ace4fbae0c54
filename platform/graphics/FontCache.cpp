#include "platform/graphics/FontCache.h"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/graphics/FontLibraries.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {
namespace {

// The designs name the fonts of another desktop; these are their stand-ins.
std::string FamilyFor(const std::string& name)
{
    for (const char* sans : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial", "Verdana", "Segoe UI"})
        if (SameText(name, sans))
            return "DejaVu Sans";
    if (SameText(name, "Courier New") || SameText(name, "Courier"))
        return "DejaVu Sans Mono";
    if (SameText(name, "Times New Roman"))
        return "DejaVu Serif";
    return name.empty() ? "DejaVu Sans" : name;
}

// The file fontconfig picks for pattern after its substitutions; empty
// when none. Takes pattern.
std::string MatchedFile(const TFontApi& fc, FcPattern* pattern, unsigned style)
{
    fc.PatternAddInteger(pattern, FC_WEIGHT, (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.PatternAddInteger(pattern, FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.FontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && fc.PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        fc.PatternDestroy(match);
    fc.PatternDestroy(pattern);
    return file;
}

std::string MatchFile(const TFontApi& fc, const std::string& family, unsigned style)
{
    FcPattern* pattern = fc.PatternCreate();
    if (!pattern)
        return {};
    fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return MatchedFile(fc, pattern, style);
}

// fontconfig ranks coverage above the family, so the match has ch if any
// installed font has it.
std::string MatchFileWith(const TFontApi& fc, char32_t ch, unsigned style)
{
    FcPattern* pattern = fc.PatternCreate();
    if (!pattern)
        return {};
    if (FcCharSet* chars = fc.CharSetCreate()) {
        fc.CharSetAddChar(chars, ch);
        fc.PatternAddCharSet(pattern, FC_CHARSET, chars);
        fc.CharSetDestroy(chars);
    }
    return MatchedFile(fc, pattern, style);
}

using TFaceKey = std::tuple<std::string, int, unsigned>;
using TFileKey = std::pair<std::string, unsigned>;
using TSizedFileKey = std::pair<std::string, int>;
using TFallbackKey = std::pair<char32_t, unsigned>;

struct TFontState {
    // Kept across releases, like the libraries: it holds no face or glyph.
    FT_Library Library = nullptr;
    std::map<TFaceKey, std::unique_ptr<TFontFace>> Faces;
    // Survives a release: the faces open again from these files without a
    // new match.
    std::map<TFileKey, std::string> Files;
    // Faces opened by file: fallback fonts, and runs drawn again larger.
    std::map<TSizedFileKey, std::unique_ptr<TFontFace>> FileFaces;
    // Like Files: the font a character the asked-for font lacks comes
    // from (empty: none has it), and the fallback files in the order found.
    std::map<TFallbackKey, std::string> FallbackFiles;
    std::vector<std::string> FallbackOrder;
    int Users = 0;
};

TFontState& State()
{
    static TFontState state;
    return state;
}

FT_Library Library(const TFontApi& ft)
{
    TFontState& state = State();
    if (!state.Library && ft.InitFreeType(&state.Library) != 0)
        state.Library = nullptr;
    return state.Library;
}

class TFreeTypeFace : public TFontFace {
public:
    TFreeTypeFace(const TFontApi& ft, FT_Face face, const std::string& file, int pixels, unsigned style)
        : TFontFace(file, pixels, style), FFt(ft), FFace(face)
    {
        FFt.SetPixelSizes(FFace, 0, static_cast<FT_UInt>(pixels));
        FAscent = static_cast<int>((FFace->size->metrics.ascender + 63) >> 6);
        FDescent = static_cast<int>((-FFace->size->metrics.descender + 63) >> 6);
    }
    ~TFreeTypeFace() override
    {
        if (FShaping)
            ShapeApi()->FontDestroy(FShaping);
        FFt.DoneFace(FFace);
    }
    int Ascent() const override { return FAscent; }
    int Descent() const override { return FDescent; }
    const TGlyph& Glyph(char32_t ch) override
    {
        auto it = FGlyphs.find(ch);
        if (it != FGlyphs.end())
            return it->second;
        TGlyph& g = FGlyphs[ch];
        const FT_UInt index = FFt.GetCharIndex(FFace, ch);
        g.Missing = index == 0;
        Render(index, g);
        return g;
    }
    uint32_t GlyphIndex(char32_t ch) override { return FFt.GetCharIndex(FFace, ch); }
    const TGlyph& GlyphAt(uint32_t index) override
    {
        auto it = FIndexed.find(index);
        if (it != FIndexed.end())
            return it->second;
        TGlyph& g = FIndexed[index];
        Render(index, g);
        return g;
    }
    hb_font_t* ShapingFont() override
    {
        if (!FShaping) {
            if (const TShapeApi* hb = ShapeApi()) {
                // HarfBuzz reads the font through FreeType, but takes each
                // glyph's advance as it is rendered here (whole pixels,
                // hinted): laid-out text is spaced as plain text is, and a
                // glyph's width is the one it is drawn with.
                hb_font_t* parent = hb->FtFontCreate(FFace, nullptr);
                FShaping = hb->FontCreateSubFont(parent);
                hb->FontDestroy(parent);
                hb->FontSetFuncs(FShaping, RenderedAdvances(*hb), this, nullptr);
            }
        }
        return FShaping;
    }

private:
    static hb_font_funcs_t* RenderedAdvances(const TShapeApi& hb)
    {
        static hb_font_funcs_t* const funcs = [&] {
            hb_font_funcs_t* f = hb.FontFuncsCreate();
            hb.FontFuncsSetGlyphHAdvanceFunc(
                f,
                [](hb_font_t*, void* face, hb_codepoint_t glyph, void*) -> hb_position_t {
                    return static_cast<TFreeTypeFace*>(face)->GlyphAt(glyph).Advance * 64;
                },
                nullptr, nullptr);
            hb.FontFuncsMakeImmutable(f);
            return f;
        }();
        return funcs;
    }

    void Render(FT_UInt index, TGlyph& g)
    {
        if (FFt.LoadGlyph(FFace, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            return;
        FT_GlyphSlot slot = FFace->glyph;
        g.Left = slot->bitmap_left;
        g.Top = slot->bitmap_top;
        g.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.Width = static_cast<int>(slot->bitmap.width);
        g.Height = static_cast<int>(slot->bitmap.rows);
        g.Coverage.resize(static_cast<size_t>(g.Width) * static_cast<size_t>(g.Height));
        for (int y = 0; y < g.Height; ++y)
            for (int x = 0; x < g.Width; ++x)
                g.Coverage[static_cast<size_t>(y * g.Width + x)] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }

    const TFontApi& FFt;
    FT_Face FFace;
    hb_font_t* FShaping = nullptr;
    int FAscent = 0;
    int FDescent = 0;
    std::unordered_map<char32_t, TGlyph> FGlyphs;
    std::unordered_map<uint32_t, TGlyph> FIndexed;
};

// Without any font file text still takes space: hollow boxes.
class TBoxFace : public TFontFace {
public:
    TBoxFace(int pixels, unsigned style) : TFontFace({}, pixels, style), FSize(std::max(pixels, 4)) {}
    int Ascent() const override { return FSize - FSize / 5; }
    int Descent() const override { return FSize / 5; }
    const TGlyph& Glyph(char32_t ch) override
    {
        TGlyph& g = FGlyphs[ch];
        if (g.Advance)
            return g;
        g.Advance = FSize / 2 + 1;
        if (ch == U' ')
            return g;
        g.Width = FSize / 2 - 1;
        g.Height = Ascent();
        g.Top = Ascent();
        g.Coverage.assign(static_cast<size_t>(g.Width * g.Height), 0);
        for (int y = 0; y < g.Height; ++y)
            for (int x = 0; x < g.Width; ++x)
                if (x == 0 || y == 0 || x == g.Width - 1 || y == g.Height - 1)
                    g.Coverage[static_cast<size_t>(y * g.Width + x)] = 255;
        return g;
    }
    // Every character is a box here, but none is the face's own: a font
    // that has it is looked for.
    uint32_t GlyphIndex(char32_t) override { return 0; }
    const TGlyph& GlyphAt(uint32_t) override { return Glyph(U'?'); }

private:
    int FSize;
    std::unordered_map<char32_t, TGlyph> FGlyphs;
};

// Negative heights are the character height in pixels, positive ones the
// cell height; the face is sized so its em comes out at the pixel height.
int PixelSize(int height)
{
    if (height == 0)
        return 13;
    return height < 0 ? -height : std::max(height * 4 / 5, 1);
}

// A face of file at pixels, or boxes when it does not open.
std::unique_ptr<TFontFace> OpenFace(const TFontApi* api, const std::string& file, int pixels, unsigned style)
{
    FT_Library library = api && !file.empty() ? Library(*api) : nullptr;
    FT_Face ftFace = nullptr;
    if (library && api->NewFace(library, file.c_str(), 0, &ftFace) == 0)
        return std::make_unique<TFreeTypeFace>(*api, ftFace, file, pixels, style);
    return std::make_unique<TBoxFace>(pixels, style);
}

}  // namespace

TFontFace* FontFaceFor(const TFont& font)
{
    TFontState& state = State();
    TFaceKey key{font.Name(), font.Height(), font.Style() & (fsBold | fsItalic)};
    auto it = state.Faces.find(key);
    if (it != state.Faces.end())
        return it->second.get();
    auto& file = state.Files[{font.Name(), std::get<2>(key)}];
    const TFontApi* api = FontApi();
    if (api && file.empty())
        file = MatchFile(*api, FamilyFor(font.Name()), std::get<2>(key));
    return (state.Faces[key] = OpenFace(api, file, PixelSize(font.Height()), std::get<2>(key))).get();
}

TFontFace* FontFaceForFile(const std::string& file, int pixels)
{
    auto& face = State().FileFaces[{file, pixels}];
    if (!face)
        face = OpenFace(FontApi(), file, pixels, 0);
    return face.get();
}

TFontFace* FallbackFaceFor(const TFontFace& face, char32_t ch)
{
    const TFontApi* api = FontApi();
    if (!api)
        return nullptr;
    TFontState& state = State();
    const int pixels = face.Pixels();
    auto known = state.FallbackFiles.find({ch, face.Style()});
    if (known != state.FallbackFiles.end())
        return known->second.empty() ? nullptr : FontFaceForFile(known->second, pixels);
    auto has = [&](const std::string& file) {
        return !file.empty() && file != face.File() && FontFaceForFile(file, pixels)->GlyphIndex(ch) != 0;
    };
    // The fonts already taken come first: a name's letters then come from
    // one font, and fontconfig is asked once a script, not once a letter.
    std::string file;
    for (const std::string& taken : state.FallbackOrder)
        if (has(taken)) {
            file = taken;
            break;
        }
    if (file.empty()) {
        file = MatchFileWith(*api, ch, face.Style());
        if (has(file))
            state.FallbackOrder.push_back(file);
        else
            file.clear();
    }
    state.FallbackFiles[{ch, face.Style()}] = file;
    return file.empty() ? nullptr : FontFaceForFile(file, pixels);
}

void AddFontUser() { ++State().Users; }

void RemoveFontUser()
{
    TFontState& state = State();
    if (state.Users > 0 && --state.Users == 0)
        ReleaseFontCache();
}

void ReleaseFontCache()
{
    State().Faces.clear();
    State().FileFaces.clear();
}

bool FontCacheLoaded() { return !State().Faces.empty() || !State().FileFaces.empty(); }

char32_t NextCodePoint(const std::string& text, size_t& pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    return cp;
}

}  // namespace nuv
