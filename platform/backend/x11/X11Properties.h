#pragma once
// What a window tells the window manager (the ICCCM's and EWMH's
// properties) and what the program asks of it (EWMH's client messages),
// as plain xcb requests: the few the backend needs do not pay for the two
// helper libraries every start would map for them.
#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/gdi/Types.h"

namespace nuv {

// EWMH's client messages: an application's request (not a pager's), and
// what a _NET_WM_STATE request does.
constexpr uint32_t kEwmhSourceNormal = 1;
constexpr uint32_t kEwmhStateRemove = 0, kEwmhStateAdd = 1;

// A property of 32-bit values of the type (ATOM, CARDINAL, WINDOW, ...).
void SetProperty32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                   const uint32_t* values, uint32_t count, uint8_t mode = XCB_PROP_MODE_REPLACE);
void SetAtoms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, std::initializer_list<xcb_atom_t> atoms);
// A property of bytes (a name, a class) of the type (STRING, UTF8_STRING).
void SetText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, std::string_view text);
// WM_HINTS: whether the window wants the keyboard, shown normally.
void SetInputHint(xcb_connection_t* c, xcb_window_t w, bool input);
// WM_NORMAL_HINTS: the place and size given, the size fixed, and the
// window placed where it is asked (static gravity).
void SetFixedSizeHints(xcb_connection_t* c, xcb_window_t w, const TRect& native);
// An EWMH request to the window manager about w, sent to the root.
void AskWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_atom_t type,
                      std::initializer_list<uint32_t> data);
// The 32-bit values of a property of the type: empty when there is none
// (or it has another type or format, or the window went).
std::vector<uint32_t> ReadProperty32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                     uint32_t most);
// The same from a question asked earlier, so that its answer can come while
// the program does other work.
std::vector<uint32_t> ReadProperty32(xcb_connection_t* c, xcb_get_property_cookie_t asked, xcb_atom_t type);

}  // namespace nuv
