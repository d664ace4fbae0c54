#include "platform/graphics/FontLibraries.h"

#include <gtest/gtest.h>

#include <functional>

namespace nuv {
namespace {

// Without a whole table text is drawn as boxes (or, for the shaping table,
// unshaped); a table with a gap would be called through the gap instead.
TEST(FontLibraries, AMissingLibraryOrFunctionGivesNoTableAndSaysWhich)
{
    auto fonts = [](const char* freetype, const char* fontconfig, std::string& reason) {
        TFontApi api{};
        return LoadFontApi(api, freetype, fontconfig, reason);
    };
    auto shaping = [](const char* harfbuzz, const char* fribidi, std::string& reason) {
        TShapeApi api{};
        return LoadShapeApi(api, harfbuzz, fribidi, reason);
    };
    struct Case {
        std::function<bool(const char*, const char*, std::string&)> Load;
        const char* First;
        const char* Second;
        const char* Named;  // in the reason
    };
    const Case cases[] = {
        {fonts, "libnuv-no-freetype.so", "libfontconfig.so.1", "libnuv-no-freetype.so"},
        {fonts, "libfreetype.so.6", "libnuv-no-fontconfig.so", "libnuv-no-fontconfig.so"},
        {fonts, "libc.so.6", "libfontconfig.so.1", "FT_Init_FreeType"},
        {fonts, "libfreetype.so.6", "libc.so.6", "FcPatternCreate"},
        {shaping, "libnuv-no-harfbuzz.so", "libfribidi.so.0", "libnuv-no-harfbuzz.so"},
        {shaping, "libharfbuzz.so.0", "libnuv-no-fribidi.so", "libnuv-no-fribidi.so"},
        {shaping, "libc.so.6", "libfribidi.so.0", "hb_ft_font_create"},
        {shaping, "libharfbuzz.so.0", "libc.so.6", "fribidi_get_bidi_types"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(c.Load(c.First, c.Second, reason)) << c.Named;
        EXPECT_NE(reason.find(c.Named), std::string::npos) << reason;
    }
}

}  // namespace
}  // namespace nuv
