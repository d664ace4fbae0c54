#pragma once
// X key symbols (as xkbcommon gives them for a key in the keyboard's
// current state) to the virtual-key codes the controls know. The keypad's
// symbols already follow Num Lock: KP_4 with it on, KP_Left with it off.
#include <cstdint>

namespace nuv {

// 0 for a symbol that has no virtual key.
int VirtualKeyOfKeysym(uint32_t keysym);

}  // namespace nuv
