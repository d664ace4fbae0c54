#include "platform/backend/x11/X11Keyboard.h"

// The protocol header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend/KeySyms.h"

namespace nuv {
namespace {

// The xkb events' common head: the extension's event code, then its own.
struct TXkbEventHead {
    uint8_t ResponseType;
    uint8_t XkbType;
    uint16_t Sequence;
    xcb_timestamp_t Time;
    uint8_t DeviceId;
};

bool StartsCompose(uint32_t keysym)
{
    return keysym == XKB_KEY_Multi_key || (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay);
}

// The locale compose tables are named by, as the C library picks it.
const char* Locale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

}  // namespace

TXKeyboard::~TXKeyboard()
{
    xkb_compose_state_unref(FCompose);
    xkb_compose_table_unref(FComposeTable);
    xkb_state_unref(FState);
    xkb_keymap_unref(FKeymap);
    xkb_context_unref(FContext);
}

void TXKeyboard::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    if (!xkb_x11_setup_xkb_extension(FC, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &FEventBase, nullptr)) {
        std::fprintf(stderr, "NUVBRK: the X server has no keyboard extension; keys cannot be read\n");
        return;
    }
    FDevice = xkb_x11_get_core_keyboard_device_id(FC);
    FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (FDevice < 0 || !FContext)
        return;
    const auto device = static_cast<xcb_xkb_device_spec_t>(FDevice);
    // A held key repeats as presses alone, without a release before each.
    xcb_discard_reply(FC, xcb_xkb_per_client_flags(FC, device, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                   XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                              .sequence);
    // A new keyboard or keymap, and every change of the modifiers and the layout.
    const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                            XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    const uint16_t maps = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                          XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                          XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    const uint16_t state = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                           XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                           XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    details.affectState = state;
    details.stateDetails = state;
    xcb_xkb_select_events_aux(FC, device, events, 0, 0, maps, maps, &details);
    LoadKeymap();
}

void TXKeyboard::LoadKeymap()
{
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(FContext, FC, FDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state* state = keymap ? xkb_x11_state_new_from_device(keymap, FC, FDevice) : nullptr;
    if (!state) {
        xkb_keymap_unref(keymap);
        return;  // the one we had stays
    }
    xkb_state_unref(FState);
    xkb_keymap_unref(FKeymap);
    FKeymap = keymap;
    FState = state;
}

bool TXKeyboard::Handle(const xcb_generic_event_t& event)
{
    if (!FEventBase || (event.response_type & 0x7F) != FEventBase)
        return false;
    const auto& head = reinterpret_cast<const TXkbEventHead&>(event);
    if (head.DeviceId != FDevice)
        return true;
    switch (head.XkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        if (reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event).changed &
            XCB_XKB_NKN_DETAIL_KEYCODES)
            LoadKeymap();
        break;
    case XCB_XKB_MAP_NOTIFY:
        LoadKeymap();
        break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto& s = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        if (FState)
            xkb_state_update_mask(FState, s.baseMods, s.latchedMods, s.lockedMods,
                                  static_cast<xkb_layout_index_t>(s.baseGroup),
                                  static_cast<xkb_layout_index_t>(s.latchedGroup),
                                  static_cast<xkb_layout_index_t>(s.lockedGroup));
        break;
    }
    default:
        break;
    }
    return true;
}

TXKeyboard::TKey TXKeyboard::Press(xcb_keycode_t code)
{
    Start();
    TKey key;
    if (!FState)
        return key;
    const uint32_t keysym = xkb_state_key_get_one_sym(FState, code);
    key.VirtualKey = VirtualKeyOfKeysym(keysym);
    key.Text = Compose(keysym, code);
    // Control characters are keys, not text.
    if (key.Text.size() == 1 && (static_cast<unsigned char>(key.Text[0]) < 0x20 || key.Text[0] == 0x7F))
        key.Text.clear();
    return key;
}

TXKeyboard::TKey TXKeyboard::Release(xcb_keycode_t code)
{
    Start();
    TKey key;
    if (FState)
        key.VirtualKey = VirtualKeyOfKeysym(xkb_state_key_get_one_sym(FState, code));
    return key;
}

std::string TXKeyboard::Compose(uint32_t keysym, xcb_keycode_t code)
{
    auto typed = [&] {
        char text[64];
        const int n = xkb_state_key_get_utf8(FState, code, text, sizeof text);
        return std::string(text, n > 0 && n < static_cast<int>(sizeof text) ? static_cast<size_t>(n) : 0);
    };
    if (!FCompose && StartsCompose(keysym) && !FComposeTried) {
        FComposeTried = true;
        FComposeTable = xkb_compose_table_new_from_locale(FContext, Locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
        FCompose = FComposeTable ? xkb_compose_state_new(FComposeTable, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
    }
    if (!FCompose || xkb_compose_state_feed(FCompose, keysym) != XKB_COMPOSE_FEED_ACCEPTED)
        return typed();
    switch (xkb_compose_state_get_status(FCompose)) {
    case XKB_COMPOSE_COMPOSING:
        return {};
    case XKB_COMPOSE_COMPOSED: {
        char text[64];
        const int n = xkb_compose_state_get_utf8(FCompose, text, sizeof text);
        xkb_compose_state_reset(FCompose);
        return std::string(text, n > 0 && n < static_cast<int>(sizeof text) ? static_cast<size_t>(n) : 0);
    }
    case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(FCompose);
        return {};
    case XKB_COMPOSE_NOTHING:
    default:
        return typed();
    }
}

}  // namespace nuv
