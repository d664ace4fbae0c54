#pragma once
// The functions of FreeType and fontconfig that canvas text uses, and those
// of HarfBuzz and FriBidi that lay out text in other scripts, reached
// through two tables filled when first needed (see FontLibraries.cpp).
// Their headers give the types and signatures only: the program links
// none of the four libraries.
#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

namespace nuv {

struct TFontApi {
    // FreeType
    decltype(&::FT_Init_FreeType) InitFreeType;
    decltype(&::FT_New_Face) NewFace;
    decltype(&::FT_Done_Face) DoneFace;
    decltype(&::FT_Set_Pixel_Sizes) SetPixelSizes;
    decltype(&::FT_Get_Char_Index) GetCharIndex;
    decltype(&::FT_Load_Glyph) LoadGlyph;
    // fontconfig
    decltype(&::FcPatternCreate) PatternCreate;
    decltype(&::FcPatternDestroy) PatternDestroy;
    decltype(&::FcPatternAddString) PatternAddString;
    decltype(&::FcPatternAddInteger) PatternAddInteger;
    decltype(&::FcPatternAddCharSet) PatternAddCharSet;
    decltype(&::FcPatternGetString) PatternGetString;
    decltype(&::FcCharSetCreate) CharSetCreate;
    decltype(&::FcCharSetAddChar) CharSetAddChar;
    decltype(&::FcCharSetDestroy) CharSetDestroy;
    decltype(&::FcConfigSubstitute) ConfigSubstitute;
    decltype(&::FcDefaultSubstitute) DefaultSubstitute;
    decltype(&::FcFontMatch) FontMatch;
};

// Both libraries, loaded and resolved on the first call and kept for the
// rest of the process. Null when a library or one of its functions is
// missing (said once on stderr); text is then drawn as boxes.
const TFontApi* FontApi();

// Fills api from the libraries of these names; on failure says why in
// reason and leaves api unusable. FontApi() calls it once with the system's
// names; on success both libraries stay loaded for good.
bool LoadFontApi(TFontApi& api, const char* freetype, const char* fontconfig, std::string& reason);

struct TShapeApi {
    // HarfBuzz
    decltype(&::hb_ft_font_create) FtFontCreate;
    decltype(&::hb_ft_font_set_load_flags) FtFontSetLoadFlags;
    decltype(&::hb_font_destroy) FontDestroy;
    decltype(&::hb_font_create_sub_font) FontCreateSubFont;
    decltype(&::hb_font_set_funcs) FontSetFuncs;
    decltype(&::hb_font_funcs_create) FontFuncsCreate;
    decltype(&::hb_font_funcs_set_glyph_h_advance_func) FontFuncsSetGlyphHAdvanceFunc;
    decltype(&::hb_font_funcs_make_immutable) FontFuncsMakeImmutable;
    decltype(&::hb_buffer_create) BufferCreate;
    decltype(&::hb_buffer_destroy) BufferDestroy;
    decltype(&::hb_buffer_clear_contents) BufferClearContents;
    decltype(&::hb_buffer_add_codepoints) BufferAddCodepoints;
    decltype(&::hb_buffer_set_direction) BufferSetDirection;
    decltype(&::hb_buffer_set_script) BufferSetScript;
    decltype(&::hb_buffer_guess_segment_properties) BufferGuessSegmentProperties;
    decltype(&::hb_buffer_get_glyph_infos) BufferGetGlyphInfos;
    decltype(&::hb_buffer_get_glyph_positions) BufferGetGlyphPositions;
    decltype(&::hb_shape) Shape;
    decltype(&::hb_unicode_funcs_get_default) UnicodeFuncsGetDefault;
    decltype(&::hb_unicode_script) UnicodeScript;
    decltype(&::hb_unicode_general_category) UnicodeGeneralCategory;
    // FriBidi
    decltype(&::fribidi_get_bidi_types) GetBidiTypes;
    decltype(&::fribidi_get_bracket_types) GetBracketTypes;
    decltype(&::fribidi_get_par_embedding_levels_ex) GetParEmbeddingLevels;
};

// HarfBuzz and FriBidi, loaded on the first text that needs more than one
// glyph per character from left to right, and kept. Null when either is
// missing (said once on stderr); such text is then drawn character by
// character in the order stored.
const TShapeApi* ShapeApi();

// As LoadFontApi, for the shaping and direction libraries.
bool LoadShapeApi(TShapeApi& api, const char* harfbuzz, const char* fribidi, std::string& reason);

}  // namespace nuv
