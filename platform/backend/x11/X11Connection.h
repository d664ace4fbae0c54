#pragma once
// TXConnection: the program's one connection to the X server, and what the
// rest of the backend shares of it: the screen, the atoms, which extensions
// the server has, and the errors it reported. Only the backend's own files
// include this header; nothing of xcb reaches above platform/backend.
#include <xcb/xcb.h>

#include <set>
#include <string>
#include <utility>

#include "platform/gdi/Types.h"

namespace nuv {

// The atoms the backend names, interned at connection.
enum TAtom {
    aWmProtocols,
    aWmDeleteWindow,
    aUtf8String,
    aNetWmName,
    aNetWmPid,
    aNetWmIcon,
    aNetWmWindowType,
    aNetWmWindowTypeNormal,
    aNetWmWindowTypeDialog,
    aNetWmWindowTypePopupMenu,
    aNetWmState,
    aNetWmStateModal,
    aNetActiveWindow,
    aNetWorkarea,
    aNetCurrentDesktop,
    aNetSupportingWmCheck,
    aMotifHints,
    aBypassCompositor,
    kAtomCount
};

class TXConnection {
public:
    // Raises ENoDisplay with the reason when DISPLAY names no X server we
    // can draw on.
    TXConnection();
    ~TXConnection();
    TXConnection(const TXConnection&) = delete;
    TXConnection& operator=(const TXConnection&) = delete;

    xcb_connection_t* C() const { return FC; }
    const xcb_screen_t& Screen() const { return *FScreen; }
    int ScreenNumber() const { return FScreenNumber; }
    xcb_window_t Root() const { return FScreen->root; }
    xcb_atom_t Atom(TAtom a) const { return FAtoms[a]; }
    // The X resources (Xft.dpi lives there), as one text.
    const std::string& Resources() const { return FResources; }

    bool HasShape();
    bool HasShm();
    // The part of the screen windows may take (without the panels a
    // desktop keeps), in native pixels.
    TPoint WorkArea();
    // Whether a window manager runs: it then maps, places and focuses
    // windows. Asked at connection and answered at the first call; asked
    // again after LookAgainForWindowManager.
    bool HasWindowManager();
    void LookAgainForWindowManager();

    // Once the connection broke, every request is a no-op; says so once.
    bool Lost();
    // A request the server refused: said once for each kind, unless it
    // concerns a window another client destroyed (ignored).
    void Report(const xcb_generic_error_t& error);
    void Forget(xcb_window_t gone) { FGone.insert(gone); }

private:
    void QueryWindowManager();

    xcb_connection_t* FC = nullptr;
    const xcb_screen_t* FScreen = nullptr;
    int FScreenNumber = 0;
    xcb_atom_t FAtoms[kAtomCount] = {};
    std::string FResources;
    int FWindowManager = -1;  // not answered yet
    bool FWindowManagerQueried = false;
    xcb_get_property_cookie_t FWindowManagerQuery{};
    bool FLostSaid = false;
    std::set<std::pair<int, int>> FReported;  // error code, request
    std::set<xcb_window_t> FGone;
};

}  // namespace nuv
