#pragma once
// TWlConnection: the program's one connection to the Wayland compositor
// and the globals the backend binds: the compositor, shared memory,
// xdg-shell, the first seat, the outputs (WaylandOutputs.h), and where the
// compositor offers them, xdg-decoration, the viewporter and
// fractional-scale. Only the backend's own files include this header;
// nothing of Wayland reaches above platform/backend/wayland.
#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;

namespace nuv {

class TWlOutputs;

class TWlConnection {
public:
    // Raises ENoDisplay with the reason when no compositor answers, or it
    // offers no xdg-shell, shared memory or compositor to draw with.
    TWlConnection();
    ~TWlConnection();
    TWlConnection(const TWlConnection&) = delete;
    TWlConnection& operator=(const TWlConnection&) = delete;

    wl_display* Display() const { return FDisplay; }
    int Fd() const { return wl_display_get_fd(FDisplay); }
    wl_compositor* Compositor() const { return FCompositor; }
    uint32_t CompositorVersion() const { return FCompositorVersion; }
    wl_shm* Shm() const { return FShm; }
    xdg_wm_base* WmBase() const { return FWmBase; }
    uint32_t WmBaseVersion() const { return FWmBaseVersion; }
    wl_seat* Seat() const { return FSeat; }
    uint32_t SeatVersion() const { return FSeatVersion; }
    zxdg_decoration_manager_v1* Decorations() const { return FDecorations; }
    wp_viewporter* Viewporter() const { return FViewporter; }
    wp_fractional_scale_manager_v1* FractionalScale() const { return FFractionalScale; }
    TWlOutputs& Outputs() { return *FOutputs; }

    // Sends what was asked; false once the connection broke. A full socket
    // keeps the rest for the next flush (WantsWrite).
    bool Flush();
    bool WantsWrite() const { return FWantsWrite; }
    // Reads what the compositor sent without blocking and handles it (the
    // listeners run here). False once the connection broke.
    bool Dispatch();
    // Handles what is queued already, reading nothing.
    bool DispatchPending();
    // Asks and waits for every reply up to now.
    bool Roundtrip();

    // Once the connection broke (the compositor went away, or it ended the
    // connection over a protocol error), every request is a no-op; says so
    // once, with the reason.
    bool Lost();

private:
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, uint32_t name);
    void Fail(const std::string& reason);
    void Release();

    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    uint32_t FCompositorVersion = 0;
    wl_shm* FShm = nullptr;
    xdg_wm_base* FWmBase = nullptr;
    uint32_t FWmBaseVersion = 0;
    wl_seat* FSeat = nullptr;
    uint32_t FSeatName = 0;
    uint32_t FSeatVersion = 0;
    zxdg_decoration_manager_v1* FDecorations = nullptr;
    wp_viewporter* FViewporter = nullptr;
    wp_fractional_scale_manager_v1* FFractionalScale = nullptr;
    std::unique_ptr<TWlOutputs> FOutputs;
    bool FWantsWrite = false;
    bool FLostSaid = false;
};

}  // namespace nuv
