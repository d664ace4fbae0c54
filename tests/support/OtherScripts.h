#pragma once
// Names in other scripts for the text tests, and a character the designs'
// font (DejaVu Sans) lacks that another installed font has, found by asking
// fontconfig itself rather than the font cache under test.
#include <dlfcn.h>

#include <fontconfig/fontconfig.h>

#include <string>
#include <type_traits>

namespace nuv::testing {

// Sarah, its first letter shin; Salma, four letters that join; "Olli"
// followed by Sarah.
inline const std::string kHebrewName = "\xD7\xA9\xD7\xA8\xD7\x94";
inline const std::string kArabicName = "\xD8\xB3\xD9\x84\xD9\x85\xD9\x89";
inline const std::string kMixedName = "Olli \xD7\xA9\xD7\xA8\xD7\x94";
inline const std::string kShin = "\xD7\xA9";

struct TForeignChar {
    char32_t Code = 0;
    std::string Utf8;  // empty when no installed font has any candidate
};

// The first of a few letters DejaVu Sans leaves out (Han, Hiragana, Hangul,
// Thai, Devanagari, Ethiopic) that an installed font has.
inline TForeignChar CharOnlyAnotherFontHas()
{
    static const TForeignChar found = [] {
        void* fc = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!fc)
            return TForeignChar{};
        auto sym = [&](auto& fn, const char* name) { fn = reinterpret_cast<std::decay_t<decltype(fn)>>(dlsym(fc, name)); };
        decltype(&::FcPatternCreate) patternCreate;
        decltype(&::FcPatternDestroy) patternDestroy;
        decltype(&::FcPatternAddString) addString;
        decltype(&::FcPatternAddCharSet) addCharSet;
        decltype(&::FcCharSetCreate) charSetCreate;
        decltype(&::FcCharSetAddChar) charSetAddChar;
        decltype(&::FcCharSetDestroy) charSetDestroy;
        decltype(&::FcObjectSetBuild) objectSetBuild;
        decltype(&::FcObjectSetDestroy) objectSetDestroy;
        decltype(&::FcFontList) fontList;
        decltype(&::FcFontSetDestroy) fontSetDestroy;
        sym(patternCreate, "FcPatternCreate");
        sym(patternDestroy, "FcPatternDestroy");
        sym(addString, "FcPatternAddString");
        sym(addCharSet, "FcPatternAddCharSet");
        sym(charSetCreate, "FcCharSetCreate");
        sym(charSetAddChar, "FcCharSetAddChar");
        sym(charSetDestroy, "FcCharSetDestroy");
        sym(objectSetBuild, "FcObjectSetBuild");
        sym(objectSetDestroy, "FcObjectSetDestroy");
        sym(fontList, "FcFontList");
        sym(fontSetDestroy, "FcFontSetDestroy");
        // Installed fonts that have ch, of the family given or of any.
        auto fontsWith = [&](char32_t ch, const char* family) {
            FcPattern* pattern = patternCreate();
            FcCharSet* chars = charSetCreate();
            charSetAddChar(chars, ch);
            addCharSet(pattern, FC_CHARSET, chars);
            charSetDestroy(chars);
            if (family)
                addString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
            FcObjectSet* objects = objectSetBuild(FC_FILE, nullptr);
            FcFontSet* fonts = fontList(nullptr, pattern, objects);
            const int count = fonts ? fonts->nfont : 0;
            if (fonts)
                fontSetDestroy(fonts);
            objectSetDestroy(objects);
            patternDestroy(pattern);
            return count;
        };
        const TForeignChar candidates[] = {{U'\u674E', "\xE6\x9D\x8E"}, {U'\u3042', "\xE3\x81\x82"},
                                           {U'\uAC00', "\xEA\xB0\x80"}, {U'\u0E01', "\xE0\xB8\x81"},
                                           {U'\u0915', "\xE0\xA4\x95"}, {U'\u1200', "\xE1\x88\x80"}};
        TForeignChar result;
        for (const TForeignChar& c : candidates)
            if (fontsWith(c.Code, "DejaVu Sans") == 0 && fontsWith(c.Code, nullptr) > 0) {
                result = c;
                break;
            }
        // fontconfig stays loaded, as the font cache keeps it: unloaded, what
        // it keeps for the process would show as leaks of no known library.
        return result;
    }();
    return found;
}

}  // namespace nuv::testing
