#include "platform/backend/x11/X11Keyboard.h"

// The protocol header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdio>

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

}  // namespace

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
    if (FDevice < 0 || !FKeys.Context())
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
    // Without either the one we had stays.
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(FKeys.Context(), FC, FDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
    FKeys.SetKeymap(keymap, keymap ? xkb_x11_state_new_from_device(keymap, FC, FDevice) : nullptr);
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
        FKeys.UpdateMask(s.baseMods, s.latchedMods, s.lockedMods, static_cast<uint32_t>(s.baseGroup),
                         static_cast<uint32_t>(s.latchedGroup), static_cast<uint32_t>(s.lockedGroup));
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
    return FKeys.Press(code);
}

TXKeyboard::TKey TXKeyboard::Release(xcb_keycode_t code)
{
    Start();
    return FKeys.Release(code);
}

}  // namespace nuv
