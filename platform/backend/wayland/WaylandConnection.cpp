#include "platform/backend/wayland/WaylandConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/backend/Backend.h"
#include "platform/backend/wayland/WaylandOutputs.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace nuv {
namespace {

// The versions the backend speaks: xdg-shell 3 repositions popups; the
// seat's 5 brings frame-less releases of the pointer and keyboard; the
// compositor's 4 damages buffers in their own pixels.
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kWmBaseVersion = 3;
constexpr uint32_t kSeatVersion = 5;

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted,
        uint32_t* bound = nullptr)
{
    const uint32_t version = std::min(offered, wanted);
    if (bound)
        *bound = version;
    return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

const xdg_wm_base_listener kWmBaseListener = {
    // The compositor asks whether the program still answers.
    [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

}  // namespace

void TWlConnection::Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t version)
{
    auto* self = static_cast<TWlConnection*>(data);
    const std::string_view is = interface;
    if (is == wl_compositor_interface.name && !self->FCompositor) {
        self->FCompositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion,
                                                &self->FCompositorVersion);
    } else if (is == wl_shm_interface.name && !self->FShm) {
        // ARGB8888, the buffers' format, is one every compositor must take.
        self->FShm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is == xdg_wm_base_interface.name && !self->FWmBase) {
        self->FWmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion,
                                          &self->FWmBaseVersion);
        xdg_wm_base_add_listener(self->FWmBase, &kWmBaseListener, nullptr);
    } else if (is == wl_seat_interface.name && !self->FSeat) {
        self->FSeatName = name;
        self->FSeat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion, &self->FSeatVersion);
    } else if (is == wl_output_interface.name) {
        self->FOutputs->Add(registry, name, version);
    } else if (is == zxdg_decoration_manager_v1_interface.name && !self->FDecorations) {
        self->FDecorations =
            Bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is == wp_viewporter_interface.name && !self->FViewporter) {
        self->FViewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (is == wp_fractional_scale_manager_v1_interface.name && !self->FFractionalScale) {
        self->FFractionalScale = Bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    }
}

void TWlConnection::GlobalRemove(void* data, wl_registry*, uint32_t name)
{
    auto* self = static_cast<TWlConnection*>(data);
    self->FOutputs->Remove(name);
}

TWlConnection::TWlConnection()
{
    // The library says its troubles on standard error in words of its own;
    // the program says what they mean, in one line.
    wl_log_set_handler_client([](const char*, va_list) {});
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string shown = std::string("\"") + (name && *name ? name : "wayland-0") + "\"";
    // A socket's name is looked for in XDG_RUNTIME_DIR; an absolute path
    // or a socket handed over (WAYLAND_SOCKET) needs none.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if (!(socket && *socket) && !(name && *name == '/') && !(runtime && *runtime))
        throw ENoDisplay("cannot reach the Wayland compositor " + shown + ": XDG_RUNTIME_DIR is not set");
    FOutputs = std::make_unique<TWlOutputs>();
    FDisplay = wl_display_connect(nullptr);
    if (!FDisplay)
        throw ENoDisplay("cannot reach the Wayland compositor " + shown);
    static const wl_registry_listener kRegistryListener = {&TWlConnection::Global, &TWlConnection::GlobalRemove};
    FRegistry = wl_display_get_registry(FDisplay);
    wl_registry_add_listener(FRegistry, &kRegistryListener, this);
    // The globals; what they tell at once (the outputs' scales, the seat's
    // devices) comes with the next round trip, once the backend listens.
    if (wl_display_roundtrip(FDisplay) < 0)
        Fail("the Wayland compositor ended the connection at once");
    if (!FWmBase)
        Fail("the Wayland compositor offers no xdg-shell for windows");
    if (!FCompositor || !FShm)
        Fail("the Wayland compositor offers no shared-memory surfaces to draw on");
}

// Connecting went wrong: what was made goes, and the reason is raised.
void TWlConnection::Fail(const std::string& reason)
{
    Release();
    throw ENoDisplay(reason);
}

TWlConnection::~TWlConnection() { Release(); }

void TWlConnection::Release()
{
    if (!FDisplay)
        return;
    FOutputs.reset();
    if (FFractionalScale)
        wp_fractional_scale_manager_v1_destroy(FFractionalScale);
    if (FViewporter)
        wp_viewporter_destroy(FViewporter);
    if (FDecorations)
        zxdg_decoration_manager_v1_destroy(FDecorations);
    if (FSeat) {
        if (FSeatVersion >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(FSeat);
        else
            wl_seat_destroy(FSeat);
    }
    if (FWmBase)
        xdg_wm_base_destroy(FWmBase);
    if (FShm)
        wl_shm_destroy(FShm);
    if (FCompositor)
        wl_compositor_destroy(FCompositor);
    if (FRegistry)
        wl_registry_destroy(FRegistry);
    wl_display_flush(FDisplay);
    wl_display_disconnect(FDisplay);
    FDisplay = nullptr;
}

bool TWlConnection::Flush()
{
    if (Lost())
        return false;
    FWantsWrite = wl_display_flush(FDisplay) < 0 && errno == EAGAIN;
    return !Lost();
}

bool TWlConnection::Dispatch()
{
    if (Lost())
        return false;
    // Events already queued are handled before reading, as libwayland asks.
    while (wl_display_prepare_read(FDisplay) != 0)
        if (wl_display_dispatch_pending(FDisplay) < 0)
            return !Lost();
    Flush();
    // The socket does not block: nothing to read is no error.
    if (wl_display_read_events(FDisplay) < 0)
        return !Lost();
    wl_display_dispatch_pending(FDisplay);
    return !Lost();
}

bool TWlConnection::DispatchPending()
{
    if (Lost())
        return false;
    wl_display_dispatch_pending(FDisplay);
    return !Lost();
}

bool TWlConnection::Roundtrip()
{
    if (Lost())
        return false;
    wl_display_roundtrip(FDisplay);
    return !Lost();
}

bool TWlConnection::Lost()
{
    const int error = wl_display_get_error(FDisplay);
    if (!error)
        return false;
    if (!FLostSaid) {
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        if (error == EPROTO) {
            const uint32_t code = wl_display_get_protocol_error(FDisplay, &interface, &id);
            std::fprintf(stderr, "NUVBRK: the Wayland compositor ended the connection over a protocol error (%u on %s %u)\n",
                         code, interface ? interface->name : "an object", id);
        } else {
            std::fprintf(stderr, "NUVBRK: the connection to the Wayland compositor was lost\n");
        }
    }
    FLostSaid = true;
    return true;
}

}  // namespace nuv
