#pragma once
// FreeType and fontconfig are loaded on the first call into them (see
// FontLibraries.cpp); this lets them go again.

namespace nuv {

// Unloads both libraries. Only once nothing of theirs is held any more:
// no face, no FreeType library, fontconfig finished (FcFini).
void UnloadFontLibraries();

}  // namespace nuv
