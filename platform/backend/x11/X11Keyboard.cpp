/*
 * Turns X key codes into the program's keys and text through xkbcommon, which is loaded at run
 * time along with the xcb library for the keyboard extension's requests. The first Press or
 * Release runs Start, which loads both libraries, sets up the extension, selects its events and
 * loads the keymap into FKeys. After that, Handle takes the extension's events from the event
 * loop: it reloads the keymap when the keyboard or its map changes and copies each change of
 * modifiers and layout into FKeys. Press and Release then ask FKeys what a key means under the
 * current state.
 */
#include "platform/backend/x11/X11Keyboard.h"

// The protocol header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdio>
#include <string>

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

// xkbcommon-x11 and the xcb library of the keyboard extension's requests.
struct TXKeyboard::TApi {
    // Both libraries are opened here, and each writes into the one reason string if it cannot be
    // opened.
    explicit TApi(std::string& reason) : X11("libxkbcommon-x11.so.0", reason), Requests("libxcb-xkb.so.1", reason) {}
    bool Load(std::string& reason)
    {
        // Stops at the first library or symbol that is missing, so reason names that one; Start
        // then prints it and keeps no TApi.
        return X11 && Requests && X11.Find(SetupExtension, "xkb_x11_setup_xkb_extension", reason) &&
               X11.Find(CoreKeyboard, "xkb_x11_get_core_keyboard_device_id", reason) &&
               X11.Find(KeymapFromDevice, "xkb_x11_keymap_new_from_device", reason) &&
               X11.Find(StateFromDevice, "xkb_x11_state_new_from_device", reason) &&
               Requests.Find(PerClientFlags, "xcb_xkb_per_client_flags", reason) &&
               Requests.Find(SelectEvents, "xcb_xkb_select_events_aux", reason);
    }
    TSharedLibrary X11;
    TSharedLibrary Requests;
    decltype(&::xkb_x11_setup_xkb_extension) SetupExtension = nullptr;
    decltype(&::xkb_x11_get_core_keyboard_device_id) CoreKeyboard = nullptr;
    decltype(&::xkb_x11_keymap_new_from_device) KeymapFromDevice = nullptr;
    decltype(&::xkb_x11_state_new_from_device) StateFromDevice = nullptr;
    decltype(&::xcb_xkb_per_client_flags) PerClientFlags = nullptr;
    decltype(&::xcb_xkb_select_events_aux) SelectEvents = nullptr;
};

namespace {

// The xkb events' common head: the extension's event code, then its own.
struct TXkbEventHead {
    uint8_t ResponseType;
    uint8_t XkbType;
    uint16_t Sequence;
    xcb_timestamp_t Time;
    // Every xkb event has the device at this same offset, so Handle can check the device before it
    // knows which event it has.
    uint8_t DeviceId;
};

}  // namespace

TXKeyboard::TXKeyboard(xcb_connection_t* c) : FC(c) {}

TXKeyboard::~TXKeyboard() = default;

void TXKeyboard::Start()
{
    if (FStarted)
        return;
    // Set before anything can fail, so a missing library or extension is reported once and not
    // tried again at every key.
    FStarted = true;
    std::string reason;
    auto api = std::make_unique<TApi>(reason);
    if (!api->Load(reason)) {
        std::fprintf(stderr, "NUVBRK: keys cannot be read: %s\n", reason.c_str());
        return;
    }
    FApi = std::move(api);
    // Fills FEventBase with the extension's event code, which Handle matches events against; while
    // it stays zero, Handle passes every event back to the caller.
    if (!FApi->SetupExtension(FC, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &FEventBase, nullptr)) {
        std::fprintf(stderr, "NUVBRK: the X server has no keyboard extension; keys cannot be read\n");
        return;
    }
    FDevice = FApi->CoreKeyboard(FC);
    // Without a device or a context, no events are selected and no keymap is loaded here.
    if (FDevice < 0 || !FKeys.Context())
        return;
    const auto device = static_cast<xcb_xkb_device_spec_t>(FDevice);
    // A held key repeats as presses alone, without a release before each.
    xcb_discard_reply(FC, FApi->PerClientFlags(FC, device, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                   XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                              .sequence);
    // A new keyboard or keymap, and every change of the modifiers and the layout.
    const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                            XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    const uint16_t maps = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                          XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                          XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events_details_t details{};
    // New keyboard notices come only when the keycodes change, the one case in which Handle
    // reloads the keymap.
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    const uint16_t state = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                           XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                           XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    details.affectState = state;
    details.stateDetails = state;
    FApi->SelectEvents(FC, device, events, 0, 0, maps, maps, &details);
    LoadKeymap();
}

void TXKeyboard::LoadKeymap()
{
    // Without either the one we had stays.
    xkb_context* context = FKeys.Context();
    if (!context)
        return;
    // The state comes from the same device, so it starts with the modifiers and layout already in
    // force.
    xkb_keymap* keymap = FApi->KeymapFromDevice(context, FC, FDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
    FKeys.SetKeymap(keymap, keymap ? FApi->StateFromDevice(keymap, FC, FDevice) : nullptr);
}

bool TXKeyboard::Handle(const xcb_generic_event_t& event)
{
    // Before Start, or when the extension is missing, the base is zero and every event goes back
    // to Translate.
    if (!FEventBase || (event.response_type & 0x7F) != FEventBase)
        return false;
    const auto& head = reinterpret_cast<const TXkbEventHead&>(event);
    // Another device's xkb event is still reported as handled, so Translate never reads it as a
    // core event.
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
        // FKeys follows the server's modifier and group state directly rather than working it out
        // from the keys it sees.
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
    // The extension is set up at the first key rather than at connection; later calls return at
    // once.
    Start();
    return FKeys.Press(code);
}

TXKeyboard::TKey TXKeyboard::Release(xcb_keycode_t code)
{
    Start();
    return FKeys.Release(code);
}

}  // namespace nuv
