// The lowest floor for start-up figures on Wayland: one connection, an
// xdg-shell toplevel of 460 x 425 (or the width and height given) whose
// size is fixed (minimum = maximum, so that a tiling compositor floats it,
// as it does the game's windows), one ARGB wl_shm buffer filled once and
// committed after the first configure; then waiting for events, nothing
// else. Options (after the size, if any):
//   --scale N       a buffer N times the size, with buffer scale N
//   --colour RRGGBB the fill (f0f0f0 by default)
//   --clicks        a pointer too: where it enters or moves to is printed
//                   as "pointer X Y", each button press as "press X Y
//                   BUTTON" (surface coordinates, BUTTON as in
//                   linux/input-event-codes.h), so that a test can tell
//                   what reached this window and click only once the
//                   compositor has the pointer where it was sent
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xdg-shell-client-protocol.h"

namespace {

struct TBare {
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    xdg_wm_base* FWmBase = nullptr;
    wl_seat* FSeat = nullptr;
    wl_pointer* FPointer = nullptr;
    bool FWantClicks = false;
    bool FConfigured = false;
    bool FClosed = false;
    double FX = 0;
    double FY = 0;
};

void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {Ping};

void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<TBare*>(data)->FConfigured = true;
}
const xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void* data, xdg_toplevel*) { static_cast<TBare*>(data)->FClosed = true; }
// Listeners are filled by name: newer protocol versions add events this
// window never asks for.
xdg_toplevel_listener ToplevelListener()
{
    xdg_toplevel_listener l{};
    l.configure = ToplevelConfigure;
    l.close = ToplevelClose;
    return l;
}
const xdg_toplevel_listener kToplevelListener = ToplevelListener();

void PointerEnter(void* data, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y)
{
    auto* bare = static_cast<TBare*>(data);
    bare->FX = wl_fixed_to_double(x);
    bare->FY = wl_fixed_to_double(y);
    std::printf("pointer %d %d\n", static_cast<int>(bare->FX), static_cast<int>(bare->FY));
    std::fflush(stdout);
}
void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) { PointerEnter(data, nullptr, 0, nullptr, x, y); }
void PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
{
    auto* bare = static_cast<TBare*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        std::printf("press %d %d %u\n", static_cast<int>(bare->FX), static_cast<int>(bare->FY), button);
        std::fflush(stdout);
    }
}
void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
wl_pointer_listener PointerListener()
{
    wl_pointer_listener l{};
    l.enter = PointerEnter;
    l.leave = PointerLeave;
    l.motion = PointerMotion;
    l.button = PointerButton;
    l.axis = PointerAxis;
    return l;
}
const wl_pointer_listener kPointerListener = PointerListener();

void SeatCapabilities(void* data, wl_seat* seat, uint32_t caps)
{
    auto* bare = static_cast<TBare*>(data);
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !bare->FPointer) {
        bare->FPointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(bare->FPointer, &kPointerListener, bare);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && bare->FPointer) {
        wl_pointer_destroy(bare->FPointer);
        bare->FPointer = nullptr;
    }
}
wl_seat_listener SeatListener()
{
    wl_seat_listener l{};
    l.capabilities = SeatCapabilities;
    return l;
}
const wl_seat_listener kSeatListener = SeatListener();

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* bare = static_cast<TBare*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        bare->FCompositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        bare->FShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        bare->FWmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(bare->FWmBase, &kWmBaseListener, bare);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && bare->FWantClicks && !bare->FSeat) {
        bare->FSeat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(bare->FSeat, &kSeatListener, bare);
    }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// One ARGB buffer of the given size, filled with the colour.
wl_buffer* FilledBuffer(wl_shm* shm, int width, int height, uint32_t argb)
{
    const int stride = width * 4;
    const size_t size = static_cast<size_t>(stride) * height;
    const int fd = memfd_create("bare", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto* p = static_cast<uint32_t*>(pixels);
    for (size_t i = 0; i < size / 4; ++i)
        p[i] = argb;
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 460;
    int height = 425;
    int scale = 1;
    uint32_t colour = 0xf0f0f0;
    TBare bare;
    int i = 1;
    if (argc > 2 && argv[1][0] != '-') {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
        i = 3;
    }
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--scale" && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else if (option == "--colour" && i + 1 < argc)
            colour = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        else if (option == "--clicks")
            bare.FWantClicks = true;
        else {
            std::fprintf(stderr, "usage: bare_wl_window [WIDTH HEIGHT] [--scale N] [--colour RRGGBB] [--clicks]\n");
            return 2;
        }
    }
    if (width <= 0 || height <= 0 || scale <= 0) {
        std::fprintf(stderr, "bare_wl_window: no window of %d x %d at scale %d\n", width, height, scale);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return 1;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &bare);
    wl_display_roundtrip(display);
    if (!bare.FCompositor || !bare.FShm || !bare.FWmBase)
        return 1;
    wl_surface* surface = wl_compositor_create_surface(bare.FCompositor);
    xdg_surface* xsurface = xdg_wm_base_get_xdg_surface(bare.FWmBase, surface);
    xdg_surface_add_listener(xsurface, &kSurfaceListener, &bare);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xsurface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, &bare);
    xdg_toplevel_set_title(toplevel, "bare");
    xdg_toplevel_set_app_id(toplevel, "bare");
    xdg_toplevel_set_min_size(toplevel, width, height);
    xdg_toplevel_set_max_size(toplevel, width, height);
    wl_surface_commit(surface);
    while (!bare.FConfigured)
        if (wl_display_dispatch(display) < 0)
            return 1;
    wl_buffer* buffer = FilledBuffer(bare.FShm, width * scale, height * scale, 0xff000000u | colour);
    if (!buffer)
        return 1;
    wl_surface_set_buffer_scale(surface, scale);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    while (!bare.FClosed && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
