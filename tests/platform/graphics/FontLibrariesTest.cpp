#include "platform/graphics/FontLibraries.h"

#include <gtest/gtest.h>

namespace nuv {
namespace {

// Without a whole table text is drawn as boxes; a table with a gap would be
// called through the gap instead.
TEST(FontLibraries, AMissingLibraryOrFunctionGivesNoTableAndSaysWhich)
{
    struct Case {
        const char* FreeType;
        const char* Fontconfig;
        const char* Named;  // in the reason
    };
    const Case cases[] = {
        {"libnuv-no-freetype.so", "libfontconfig.so.1", "libnuv-no-freetype.so"},
        {"libfreetype.so.6", "libnuv-no-fontconfig.so", "libnuv-no-fontconfig.so"},
        {"libc.so.6", "libfontconfig.so.1", "FT_Init_FreeType"},
        {"libfreetype.so.6", "libc.so.6", "FcPatternCreate"},
    };
    for (const Case& c : cases) {
        TFontApi api{};
        std::string reason;
        EXPECT_FALSE(LoadFontApi(api, c.FreeType, c.Fontconfig, reason)) << c.Named;
        EXPECT_NE(reason.find(c.Named), std::string::npos) << reason;
    }
}

}  // namespace
}  // namespace nuv
