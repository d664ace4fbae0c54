// FreeType and fontconfig, loaded when text is first drawn. Only the small
// windows draw text, so the program does not link the two libraries (seven
// with what they bring: libpng, zlib, brotli): every start would map and
// relocate them, and a finished game would keep them, for windows that are
// seldom shown. Once loaded they stay: a hint shown again then finds
// fontconfig's configuration as it left it instead of reading it all again.
// HarfBuzz and FriBidi (with HarfBuzz come GLib and graphite2) wait further:
// for the first text that Latin glyphs side by side cannot show, a name in
// Hebrew or Arabic, with combining marks, or with a character the font
// lacks. Fonts are drawn on the loop's thread only.
#include "platform/graphics/FontLibraries.h"

#include <cstdio>

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

bool LoadFontApi(TFontApi& api, const char* freetype, const char* fontconfig, std::string& reason)
{
    TSharedLibrary ft(freetype, reason);
    if (!ft)
        return false;
    TSharedLibrary fc(fontconfig, reason);
    if (!fc)
        return false;
    const bool found = ft.Find(api.InitFreeType, "FT_Init_FreeType", reason) &&
                       ft.Find(api.NewFace, "FT_New_Face", reason) &&
                       ft.Find(api.DoneFace, "FT_Done_Face", reason) &&
                       ft.Find(api.SetPixelSizes, "FT_Set_Pixel_Sizes", reason) &&
                       ft.Find(api.GetCharIndex, "FT_Get_Char_Index", reason) &&
                       ft.Find(api.LoadGlyph, "FT_Load_Glyph", reason) &&
                       fc.Find(api.PatternCreate, "FcPatternCreate", reason) &&
                       fc.Find(api.PatternDestroy, "FcPatternDestroy", reason) &&
                       fc.Find(api.PatternAddString, "FcPatternAddString", reason) &&
                       fc.Find(api.PatternAddInteger, "FcPatternAddInteger", reason) &&
                       fc.Find(api.PatternAddCharSet, "FcPatternAddCharSet", reason) &&
                       fc.Find(api.PatternGetString, "FcPatternGetString", reason) &&
                       fc.Find(api.CharSetCreate, "FcCharSetCreate", reason) &&
                       fc.Find(api.CharSetAddChar, "FcCharSetAddChar", reason) &&
                       fc.Find(api.CharSetDestroy, "FcCharSetDestroy", reason) &&
                       fc.Find(api.ConfigSubstitute, "FcConfigSubstitute", reason) &&
                       fc.Find(api.DefaultSubstitute, "FcDefaultSubstitute", reason) &&
                       fc.Find(api.FontMatch, "FcFontMatch", reason);
    if (!found)
        return false;
    ft.Keep();
    fc.Keep();
    return true;
}

const TFontApi* FontApi()
{
    static const TFontApi* const api = []() -> const TFontApi* {
        static TFontApi loaded{};
        std::string reason;
        if (LoadFontApi(loaded, "libfreetype.so.6", "libfontconfig.so.1", reason))
            return &loaded;
        std::fprintf(stderr, "NUVBRK: no text can be drawn: %s\n", reason.c_str());
        return nullptr;
    }();
    return api;
}

bool LoadShapeApi(TShapeApi& api, const char* harfbuzz, const char* fribidi, std::string& reason)
{
    TSharedLibrary hb(harfbuzz, reason);
    if (!hb)
        return false;
    TSharedLibrary bidi(fribidi, reason);
    if (!bidi)
        return false;
    const bool found = hb.Find(api.FtFontCreate, "hb_ft_font_create", reason) &&
                       hb.Find(api.FtFontSetLoadFlags, "hb_ft_font_set_load_flags", reason) &&
                       hb.Find(api.FontDestroy, "hb_font_destroy", reason) &&
                       hb.Find(api.FontCreateSubFont, "hb_font_create_sub_font", reason) &&
                       hb.Find(api.FontSetFuncs, "hb_font_set_funcs", reason) &&
                       hb.Find(api.FontFuncsCreate, "hb_font_funcs_create", reason) &&
                       hb.Find(api.FontFuncsSetGlyphHAdvanceFunc, "hb_font_funcs_set_glyph_h_advance_func", reason) &&
                       hb.Find(api.FontFuncsMakeImmutable, "hb_font_funcs_make_immutable", reason) &&
                       hb.Find(api.BufferCreate, "hb_buffer_create", reason) &&
                       hb.Find(api.BufferDestroy, "hb_buffer_destroy", reason) &&
                       hb.Find(api.BufferClearContents, "hb_buffer_clear_contents", reason) &&
                       hb.Find(api.BufferAddCodepoints, "hb_buffer_add_codepoints", reason) &&
                       hb.Find(api.BufferSetDirection, "hb_buffer_set_direction", reason) &&
                       hb.Find(api.BufferSetScript, "hb_buffer_set_script", reason) &&
                       hb.Find(api.BufferGuessSegmentProperties, "hb_buffer_guess_segment_properties", reason) &&
                       hb.Find(api.BufferGetGlyphInfos, "hb_buffer_get_glyph_infos", reason) &&
                       hb.Find(api.BufferGetGlyphPositions, "hb_buffer_get_glyph_positions", reason) &&
                       hb.Find(api.Shape, "hb_shape", reason) &&
                       hb.Find(api.UnicodeFuncsGetDefault, "hb_unicode_funcs_get_default", reason) &&
                       hb.Find(api.UnicodeScript, "hb_unicode_script", reason) &&
                       hb.Find(api.UnicodeGeneralCategory, "hb_unicode_general_category", reason) &&
                       bidi.Find(api.GetBidiTypes, "fribidi_get_bidi_types", reason) &&
                       bidi.Find(api.GetBracketTypes, "fribidi_get_bracket_types", reason) &&
                       bidi.Find(api.GetParEmbeddingLevels, "fribidi_get_par_embedding_levels_ex", reason);
    if (!found)
        return false;
    hb.Keep();
    bidi.Keep();
    return true;
}

const TShapeApi* ShapeApi()
{
    static const TShapeApi* const api = []() -> const TShapeApi* {
        static TShapeApi loaded{};
        std::string reason;
        if (LoadShapeApi(loaded, "libharfbuzz.so.0", "libfribidi.so.0", reason))
            return &loaded;
        std::fprintf(stderr, "NUVBRK: text in other scripts is drawn letter by letter, unjoined: %s\n",
                     reason.c_str());
        return nullptr;
    }();
    return api;
}

}  // namespace nuv
