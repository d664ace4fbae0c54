#include "platform/graphics/FontCache.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "platform/graphics/Bitmap.h"

namespace nuv {
namespace {

std::vector<TPixel> Written(const char* name, int height, unsigned style)
{
    TBitmap bitmap(120, 30);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 120, 30});
    c->Font()->SetName(name);
    c->Font()->SetHeight(height);
    c->Font()->SetStyle(style);
    c->TextOut(2, 2, "Ann Lee 0123");
    return bitmap.Pixels().Pixels;
}

TEST(FontCache, TextLooksTheSameAfterTheCacheIsReleasedAndStartedAgain)
{
    struct Case {
        const char* Name;
        int Height;
        unsigned Style;
    };
    const Case cases[] = {{"MS Sans Serif", -13, 0}, {"MS Sans Serif", -16, fsBold}, {"Courier New", 12, fsItalic}};
    std::vector<std::vector<TPixel>> before;
    for (const Case& c : cases)
        before.push_back(Written(c.Name, c.Height, c.Style));
    ReleaseFontCache();
    EXPECT_FALSE(FontCacheLoaded());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Written(cases[i].Name, cases[i].Height, cases[i].Style) == before[i]) << cases[i].Name;
    EXPECT_TRUE(FontCacheLoaded());
}

TEST(FontCache, TheLastUserToLetGoReleasesIt)
{
    Written("MS Sans Serif", -11, 0);
    AddFontUser();
    AddFontUser();
    RemoveFontUser();
    EXPECT_TRUE(FontCacheLoaded());
    RemoveFontUser();
    EXPECT_FALSE(FontCacheLoaded());
    RemoveFontUser();  // one too many changes nothing
    Written("MS Sans Serif", -11, 0);
    EXPECT_TRUE(FontCacheLoaded());
}

// The windows showing text come and go; each time one is shown again it must
// find fontconfig as it was, not read all its configuration once more.
TEST(FontCache, AReleaseKeepsFontconfigsConfiguration)
{
    Written("MS Sans Serif", -13, 0);
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(fontconfig, nullptr) << "fontconfig is loaded by the first text";
    auto get = reinterpret_cast<decltype(&::FcConfigGetRescanInterval)>(dlsym(fontconfig, "FcConfigGetRescanInterval"));
    auto set = reinterpret_cast<decltype(&::FcConfigSetRescanInterval)>(dlsym(fontconfig, "FcConfigSetRescanInterval"));
    ASSERT_TRUE(get && set);
    // A mark on the configuration in use, which one read anew would lack.
    const int usual = get(nullptr);
    set(nullptr, usual + 1000);
    ReleaseFontCache();
    Written("Times New Roman", -15, fsBold | fsItalic);  // matched after the release
    EXPECT_EQ(get(nullptr), usual + 1000);
    set(nullptr, usual);
    dlclose(fontconfig);
}

}  // namespace
}  // namespace nuv
