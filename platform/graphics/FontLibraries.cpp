// FreeType and fontconfig, loaded when text is first drawn and unloaded
// when the font cache has let everything of theirs go. Only the small
// windows draw text, so the program does not link the two libraries (seven
// with what they bring: libpng, zlib, brotli): every start would map and
// relocate them, and a finished game would keep them, for windows that are
// seldom shown. The functions the program calls are defined here with the
// libraries' own signatures and forward to them, loading them first when
// needed. A library that cannot be loaded leaves every call failing the
// way the library reports failure, and text undrawn. Fonts are drawn on
// the loop's thread only.
#include "platform/graphics/FontLibraries.h"

#include <dlfcn.h>

#include <cstdio>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace nuv {
namespace {

class TSharedLibrary {
public:
    explicit TSharedLibrary(const char* soname) : FName(soname) {}
    template <typename F>
    F* Find(const char* name)
    {
        if (!FHandle && !FFailed) {
            FHandle = dlopen(FName, RTLD_NOW | RTLD_LOCAL);
            if (!FHandle) {
                FFailed = true;
                std::fprintf(stderr, "NUVBRK: no text can be drawn: %s\n", dlerror());
            }
        }
        return FHandle ? reinterpret_cast<F*>(dlsym(FHandle, name)) : nullptr;
    }
    void Unload()
    {
        if (FHandle)
            dlclose(FHandle);
        FHandle = nullptr;
    }

private:
    const char* FName;
    void* FHandle = nullptr;
    bool FFailed = false;  // said once; not tried again
};

TSharedLibrary& FreeType()
{
    static TSharedLibrary library("libfreetype.so.6");
    return library;
}

TSharedLibrary& Fontconfig()
{
    static TSharedLibrary library("libfontconfig.so.1");
    return library;
}

}  // namespace

void UnloadFontLibraries()
{
    Fontconfig().Unload();  // it uses FreeType
    FreeType().Unload();
}

}  // namespace nuv

using nuv::Fontconfig;
using nuv::FreeType;

// Each forwarder looks its function up at every call (a hash lookup, next to
// nothing beside rendering a glyph), since the library may have been
// unloaded and loaded again meanwhile; a missing one answers as failure.
#define NUV_FIND(library, name) auto* const real = library().Find<decltype(name)>(#name)

extern "C" {

FT_Error FT_Init_FreeType(FT_Library* library)
{
    NUV_FIND(FreeType, FT_Init_FreeType);
    return real ? real(library) : FT_Err_Cannot_Open_Resource;
}

FT_Error FT_Done_FreeType(FT_Library library)
{
    NUV_FIND(FreeType, FT_Done_FreeType);
    return real ? real(library) : FT_Err_Invalid_Library_Handle;
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face)
{
    NUV_FIND(FreeType, FT_New_Face);
    return real ? real(library, path, index, face) : FT_Err_Cannot_Open_Resource;
}

FT_Error FT_Done_Face(FT_Face face)
{
    NUV_FIND(FreeType, FT_Done_Face);
    return real ? real(face) : FT_Err_Invalid_Face_Handle;
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height)
{
    NUV_FIND(FreeType, FT_Set_Pixel_Sizes);
    return real ? real(face, width, height) : FT_Err_Invalid_Face_Handle;
}

FT_Error FT_Load_Char(FT_Face face, FT_ULong code, FT_Int32 flags)
{
    NUV_FIND(FreeType, FT_Load_Char);
    return real ? real(face, code, flags) : FT_Err_Invalid_Face_Handle;
}

void FT_Set_Transform(FT_Face face, FT_Matrix* matrix, FT_Vector* delta)
{
    NUV_FIND(FreeType, FT_Set_Transform);
    if (real)
        real(face, matrix, delta);
}

FcPattern* FcPatternCreate()
{
    NUV_FIND(Fontconfig, FcPatternCreate);
    return real ? real() : nullptr;
}

void FcPatternDestroy(FcPattern* pattern)
{
    NUV_FIND(Fontconfig, FcPatternDestroy);
    if (real)
        real(pattern);
}

FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value)
{
    NUV_FIND(Fontconfig, FcPatternAddString);
    return real ? real(pattern, object, value) : FcFalse;
}

FcBool FcPatternAddInteger(FcPattern* pattern, const char* object, int value)
{
    NUV_FIND(Fontconfig, FcPatternAddInteger);
    return real ? real(pattern, object, value) : FcFalse;
}

FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value)
{
    NUV_FIND(Fontconfig, FcPatternGetString);
    return real ? real(pattern, object, n, value) : FcResultNoMatch;
}

FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind)
{
    NUV_FIND(Fontconfig, FcConfigSubstitute);
    return real ? real(config, pattern, kind) : FcFalse;
}

void FcDefaultSubstitute(FcPattern* pattern)
{
    NUV_FIND(Fontconfig, FcDefaultSubstitute);
    if (real)
        real(pattern);
}

void FcFini()
{
    NUV_FIND(Fontconfig, FcFini);
    if (real)
        real();
}

FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    NUV_FIND(Fontconfig, FcFontMatch);
    if (!real) {
        *result = FcResultNoMatch;
        return nullptr;
    }
    return real(config, pattern, result);
}

}  // extern "C"
