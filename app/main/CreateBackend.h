#pragma once
// The program's choice of backend. NUVBRIKKO_BACKEND=x11 or wayland forces
// a desktop (headless: the tests' backend). Otherwise the game runs natively
// on Wayland when a compositor is named (WAYLAND_DISPLAY, or the socket
// $XDG_RUNTIME_DIR/wayland-0) and answers with xdg-shell, and on X11 when
// none is or it cannot be used (said in one line). Raises Exception with a
// one-line reason when no display can be opened.
#include <memory>

#include "platform/backend/Backend.h"

namespace nuv {

std::unique_ptr<TBackend> CreateBackend();

}  // namespace nuv
