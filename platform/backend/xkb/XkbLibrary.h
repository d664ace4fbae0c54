#pragma once
// xkbcommon, loaded when the first keymap is made (dlopen) rather than
// with the program: on X11 that is once the first frame is out. One table
// of the functions the keyboard unit calls, each named as xkbcommon names
// it without the xkb_ prefix.
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

namespace nuv {

#define NUV_XKB_FUNCTIONS(X)                                                                                        \
    X(compose_state_feed) X(compose_state_get_status) X(compose_state_get_utf8) X(compose_state_new)               \
    X(compose_state_reset) X(compose_state_unref) X(compose_table_new_from_locale) X(compose_table_unref)          \
    X(context_new) X(context_set_log_level) X(context_unref) X(keymap_key_repeats) X(keymap_new_from_buffer)       \
    X(keymap_unref) X(state_key_get_one_sym) X(state_key_get_utf8) X(state_mod_name_is_active) X(state_new)        \
    X(state_unref) X(state_update_mask)

struct TXkbApi {
#define NUV_XKB_POINTER(name) decltype(&::xkb_##name) name = nullptr;
    NUV_XKB_FUNCTIONS(NUV_XKB_POINTER)
#undef NUV_XKB_POINTER
};

// Loads the library at the first call; false, with the reason, when it or
// one of its functions cannot be had (and at every later call).
bool LoadXkb(std::string& reason);
// The table, once LoadXkb has succeeded.
const TXkbApi& Xkb();

}  // namespace nuv
