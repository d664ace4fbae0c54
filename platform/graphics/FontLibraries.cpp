// FreeType and fontconfig, loaded when text is first drawn. Only the small
// windows draw text, so the program does not link the two libraries (seven
// with what they bring: libpng, zlib, brotli): every start would map and
// relocate them, and a finished game would keep them, for windows that are
// seldom shown. Once loaded they stay: a hint shown again then finds
// fontconfig's configuration as it left it instead of reading it all again.
// Fonts are drawn on the loop's thread only.
#include "platform/graphics/FontLibraries.h"

#include <dlfcn.h>

#include <cstdio>

namespace nuv {
namespace {

std::string LastDlError(const char* fallback)
{
    const char* error = dlerror();
    return error ? error : fallback;
}

class TLibrary {
public:
    explicit TLibrary(void* handle) : FHandle(handle) {}
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;
    ~TLibrary()
    {
        if (FHandle)
            dlclose(FHandle);
    }
    explicit operator bool() const { return FHandle != nullptr; }
    // Stays loaded past this object.
    void Keep() { FHandle = nullptr; }
    // Sets fn to the library's function of that name; false, with reason,
    // when it has none.
    template <typename F>
    bool Find(F& fn, const char* name, std::string& reason)
    {
        dlerror();
        fn = reinterpret_cast<F>(dlsym(FHandle, name));
        if (!fn)
            reason = LastDlError(name);
        return fn != nullptr;
    }

private:
    void* FHandle;
};

}  // namespace

bool LoadFontApi(TFontApi& api, const char* freetype, const char* fontconfig, std::string& reason)
{
    dlerror();
    TLibrary ft(dlopen(freetype, RTLD_NOW | RTLD_LOCAL));
    if (!ft) {
        reason = LastDlError(freetype);
        return false;
    }
    TLibrary fc(dlopen(fontconfig, RTLD_NOW | RTLD_LOCAL));
    if (!fc) {
        reason = LastDlError(fontconfig);
        return false;
    }
    const bool found = ft.Find(api.InitFreeType, "FT_Init_FreeType", reason) &&
                       ft.Find(api.NewFace, "FT_New_Face", reason) &&
                       ft.Find(api.DoneFace, "FT_Done_Face", reason) &&
                       ft.Find(api.SetPixelSizes, "FT_Set_Pixel_Sizes", reason) &&
                       ft.Find(api.LoadChar, "FT_Load_Char", reason) &&
                       fc.Find(api.PatternCreate, "FcPatternCreate", reason) &&
                       fc.Find(api.PatternDestroy, "FcPatternDestroy", reason) &&
                       fc.Find(api.PatternAddString, "FcPatternAddString", reason) &&
                       fc.Find(api.PatternAddInteger, "FcPatternAddInteger", reason) &&
                       fc.Find(api.PatternGetString, "FcPatternGetString", reason) &&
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

}  // namespace nuv
