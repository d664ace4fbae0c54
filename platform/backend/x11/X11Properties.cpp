/*
 * Sets and reads X window properties with plain xcb requests. The setters wrap xcb_change_property
 * in format 32 or 8 and send nothing when the property atom is XCB_ATOM_NONE. The hint setters
 * fill the ICCCM arrays by position. AskWindowManager sends a 32-byte client message to the root.
 * Reading comes in two steps: one overload sends get_property, and the other waits on its cookie
 * and keeps the values only if the type and format match.
 */
#include "platform/backend/x11/X11Properties.h"

#include <cstdlib>
#include <cstring>

namespace nuv {

namespace {

// The ICCCM's flags of WM_HINTS and WM_NORMAL_HINTS.
constexpr uint32_t kInputHint = 1, kStateHint = 2, kNormalState = 1;
// Bit values of the WM_NORMAL_HINTS flags word; kWinGravity is bit 9.
constexpr uint32_t kUserPosition = 1, kUserSize = 2, kMinSize = 16, kMaxSize = 32, kWinGravity = 512;

}  // namespace

void SetProperty32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                   const uint32_t* values, uint32_t count, uint8_t mode)
{
    // Sending XCB_ATOM_NONE as a property would draw an error from the server, so nothing is sent.
    if (property != XCB_ATOM_NONE)
        xcb_change_property(c, mode, w, property, type, 32, count, values);
}

void SetAtoms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, std::initializer_list<xcb_atom_t> atoms)
{
    // An initializer_list's elements are contiguous, so begin() serves as the values array.
    SetProperty32(c, w, property, XCB_ATOM_ATOM, atoms.begin(), static_cast<uint32_t>(atoms.size()));
}

void SetText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, std::string_view text)
{
    if (property != XCB_ATOM_NONE && type != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<uint32_t>(text.size()),
                            text.data());
}

void SetInputHint(xcb_connection_t* c, xcb_window_t w, bool input)
{
    // flags, input, initial state, icon pixmap, window, x, y and mask, window group
    const uint32_t hints[9] = {kInputHint | kStateHint, input ? 1u : 0u, kNormalState, 0, 0, 0, 0, 0, 0};
    SetProperty32(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints, 9);
}

void SetFixedSizeHints(xcb_connection_t* c, xcb_window_t w, const TRect& native)
{
    // A zero or negative extent becomes 1: a width of 0 gives a 1-pixel width, minimum and
    // maximum.
    const auto width = static_cast<uint32_t>(native.Width() > 0 ? native.Width() : 1);
    const auto height = static_cast<uint32_t>(native.Height() > 0 ? native.Height() : 1);
    // flags, x, y, width, height, minimum, maximum, increments, aspects,
    // base size, gravity
    const uint32_t hints[18] = {kUserPosition | kUserSize | kMinSize | kMaxSize | kWinGravity,
                                static_cast<uint32_t>(native.Left), static_cast<uint32_t>(native.Top), width, height,
                                width, height, width, height, 0, 0, 0, 0, 0, 0, 0, 0, XCB_GRAVITY_STATIC};
    // Eighteen words: flags, x, y, width, height, minimum, maximum, increments, two aspects, base
    // size and gravity.
    SetProperty32(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, hints, 18);
}

void AskWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_atom_t type,
                      std::initializer_list<uint32_t> data)
{
    if (type == XCB_ATOM_NONE)
        return;
    // X sends the 32 bytes of an event whatever its kind.
    char bytes[32] = {};
    // The zeroed buffer leaves every unused byte of the event at zero.
    auto* message = reinterpret_cast<xcb_client_message_event_t*>(bytes);
    message->response_type = XCB_CLIENT_MESSAGE;
    message->format = 32;
    message->window = w;
    message->type = type;
    size_t i = 0;
    // Only five 32-bit values fit in a client message; any further ones are dropped.
    for (uint32_t value : data)
        if (i < 5)
            message->data.data32[i++] = value;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, bytes);
}

std::vector<uint32_t> ReadProperty32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                     uint32_t most)
{
    if (property == XCB_ATOM_NONE)
        return {};
    // most counts 32-bit units from offset 0.
    return ReadProperty32(c, xcb_get_property(c, 0, w, property, type, 0, most), type);
}

std::vector<uint32_t> ReadProperty32(xcb_connection_t* c, xcb_get_property_cookie_t asked, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    xcb_generic_error_t* error = nullptr;  // no such window: not worth a word
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, asked, &error);
    // free of a null pointer does nothing, so the error can be freed unconditionally.
    std::free(error);
    if (!reply)
        return values;
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so three CARDINALs come back as 12 bytes, giving 3 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

}  // namespace nuv
