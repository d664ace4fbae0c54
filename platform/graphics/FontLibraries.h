#pragma once
// The functions of FreeType and fontconfig that canvas text uses, reached
// through one table filled when text is first drawn (see FontLibraries.cpp).
// Their headers give the types and signatures only: the program does not
// link the libraries.
#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace nuv {

struct TFontApi {
    // FreeType
    decltype(&::FT_Init_FreeType) InitFreeType;
    decltype(&::FT_New_Face) NewFace;
    decltype(&::FT_Done_Face) DoneFace;
    decltype(&::FT_Set_Pixel_Sizes) SetPixelSizes;
    decltype(&::FT_Load_Char) LoadChar;
    // fontconfig
    decltype(&::FcPatternCreate) PatternCreate;
    decltype(&::FcPatternDestroy) PatternDestroy;
    decltype(&::FcPatternAddString) PatternAddString;
    decltype(&::FcPatternAddInteger) PatternAddInteger;
    decltype(&::FcPatternGetString) PatternGetString;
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

}  // namespace nuv
