// Windows: each a surface with its role, an xdg-shell toplevel (made when
// it is shown) or popup (made when the loop next turns after it was shown,
// so that the grab the forms ask right after showing it is there before
// the compositor first sees it).
#include <algorithm>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/backend/wayland/WaylandBackend.h"
#include "platform/backend/wayland/WaylandConnection.h"
#include "platform/backend/wayland/WaylandKeyboard.h"
#include "platform/backend/wayland/WaylandOutputs.h"
#include "platform/backend/wayland/WaylandPresent.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace nuv {
namespace {

// The desktop file's name: desktops find the window's icon and name by it.
constexpr const char* kAppId = "nuvbrikko";

int Extent(int n) { return std::clamp(n, 1, 32767); }

}  // namespace

// The listeners' data is the window, whose address stays while it lives.
#define WINDOW(data) static_cast<TWindow*>(data)

const wl_surface_listener TWaylandBackend::kSurfaceListener = {
    [](void* data, wl_surface*, wl_output* output) {
        TWindow* win = WINDOW(data);
        if (win->Backend->FWl->Outputs().Has(output)) {
            win->Outputs.insert(output);
            win->Backend->ScaleChanged(*win);
        }
    },
    [](void* data, wl_surface*, wl_output* output) {
        TWindow* win = WINDOW(data);
        win->Outputs.erase(output);
        win->Backend->ScaleChanged(*win);
    },
};

const xdg_surface_listener TWaylandBackend::kXdgSurfaceListener = {
    [](void* data, xdg_surface* surface, uint32_t serial) {
        TWindow* win = WINDOW(data);
        xdg_surface_ack_configure(surface, serial);
        if (!win->Configured) {
            win->Configured = true;
            win->Presenter->SetReady(true);
        } else {
            win->Presenter->Commit();
        }
    },
};

// The window's size is its own (minimum = maximum): the size a configure
// offers is not taken.
const xdg_toplevel_listener TWaylandBackend::kToplevelListener = {
    [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    [](void* data, xdg_toplevel*) {
        TWindow* win = WINDOW(data);
        TBackendEvent e;
        e.Kind = beClose;
        e.Window = win->Id;
        win->Backend->Push(e);
    },
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_popup_listener TWaylandBackend::kPopupListener = {
    [](void* data, xdg_popup*, int32_t x, int32_t y, int32_t, int32_t) { WINDOW(data)->Placed = {x, y}; },
    // The compositor dismissed the popup: for the menu, a press outside it
    // (the forms close it as on X11, where the grab brings that press).
    [](void* data, xdg_popup*) {
        TWindow* win = WINDOW(data);
        TWaylandBackend* self = win->Backend;
        self->Unmap(*win);
        win->Shown = false;
        if (win->Kind != wkMenu)
            return;
        TBackendEvent e;
        e.Kind = beMouseDown;
        e.Window = win->Id;
        e.Button = bbLeft;
        e.Pos = {win->Bounds.Left - 1, win->Bounds.Top - 1};
        self->Push(e);
    },
    [](void*, xdg_popup*, uint32_t) {},
};

const zxdg_toplevel_decoration_v1_listener TWaylandBackend::kDecorationListener = {
    // A compositor that draws its frame anyway has the last word.
    [](void*, zxdg_toplevel_decoration_v1*, uint32_t) {},
};

const wp_fractional_scale_v1_listener TWaylandBackend::kFractionalListener = {
    [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
        TWindow* win = WINDOW(data);
        win->Preferred120 = static_cast<int>(scale);
        win->Backend->ScaleChanged(*win);
    },
};

#undef WINDOW

TWaylandBackend::TWindow* TWaylandBackend::Find(TNativeWindow w)
{
    auto it = FWindows.find(w);
    return it == FWindows.end() ? nullptr : it->second.get();
}

TWaylandBackend::TWindow* TWaylandBackend::Live(TNativeWindow w) { return FWl->Lost() ? nullptr : Find(w); }

TWaylandBackend::TWindow* TWaylandBackend::OfSurface(wl_surface* surface)
{
    if (!surface)
        return nullptr;
    for (auto& [id, win] : FWindows)
        if (win->Surface == surface)
            return win.get();
    return nullptr;
}

TWaylandBackend::TWindow* TWaylandBackend::Root(TWindow* win)
{
    for (int depth = 0; win && win->Kind != wkToplevel && depth < 8; ++depth)
        win = Find(win->Owner);
    return win && win->Kind == wkToplevel ? win : nullptr;
}

TNativeWindow TWaylandBackend::CreateWindow(const TRect& bounds, const std::string& title)
{
    if (FWl->Lost())
        return 0;
    auto win = std::make_unique<TWindow>();
    win->Id = FNextId++;
    win->Backend = this;
    win->Bounds = bounds;
    win->Title = title;
    win->Surface = wl_compositor_create_surface(FWl->Compositor());
    wl_surface_add_listener(win->Surface, &kSurfaceListener, win.get());
    // A viewport only where the compositor also tells a fractional scale:
    // that is what it is for.
    if (FWl->Viewporter() && FWl->FractionalScale()) {
        win->Viewport = wp_viewporter_get_viewport(FWl->Viewporter(), win->Surface);
        win->Fractional = wp_fractional_scale_manager_v1_get_fractional_scale(FWl->FractionalScale(), win->Surface);
        wp_fractional_scale_v1_add_listener(win->Fractional, &kFractionalListener, win.get());
    }
    win->Presenter = std::make_unique<TWlPresenter>(*FWl, win->Surface, win->Viewport);
    win->Presenter->SetScale(ScaleOf(*win));
    const TNativeWindow id = win->Id;
    FWindows.emplace(id, std::move(win));
    return id;
}

void TWaylandBackend::DestroyWindow(TNativeWindow w)
{
    auto it = FWindows.find(w);
    if (it == FWindows.end())
        return;
    TWindow& win = *it->second;
    if (FPointerWindow == w)
        FPointerWindow = 0;
    if (FGrab == w)
        FGrab = 0;
    if (FMoveWindow == w)
        FMoving = false;
    if (FFocusReported == w)
        FFocusReported = 0;
    FKeyboard->Forget(w);
    if (!FWl->Lost()) {
        Unmap(win);
        win.Presenter.reset();
        if (win.Fractional)
            wp_fractional_scale_v1_destroy(win.Fractional);
        if (win.Viewport)
            wp_viewport_destroy(win.Viewport);
        wl_surface_destroy(win.Surface);
        FWl->Flush();
    }
    FWindows.erase(it);
}

// The role goes (and with it what the compositor shows), the popups that
// hang on it first; the surface stays, to be shown again.
void TWaylandBackend::Unmap(TWindow& win)
{
    if (!win.XdgSurface || FWl->Lost())
        return;
    for (auto& [id, other] : FWindows)
        if (other.get() != &win && other->Kind != wkToplevel && other->Owner == win.Id && other->XdgSurface) {
            Unmap(*other);
            other->Shown = false;
        }
    if (win.Decoration)
        zxdg_toplevel_decoration_v1_destroy(win.Decoration);
    if (win.Toplevel)
        xdg_toplevel_destroy(win.Toplevel);
    if (win.Popup)
        xdg_popup_destroy(win.Popup);
    xdg_surface_destroy(win.XdgSurface);
    win.Decoration = nullptr;
    win.Toplevel = nullptr;
    win.Popup = nullptr;
    win.XdgSurface = nullptr;
    win.Configured = false;
    win.Presenter->SetReady(false);
    // A surface given a role again must come without a buffer.
    wl_surface_attach(win.Surface, nullptr, 0, 0);
    wl_surface_commit(win.Surface);
}

void TWaylandBackend::Realize()
{
    if (FWl->Lost())
        return;
    for (auto& [id, win] : FWindows)
        if (win->Shown && !win->XdgSurface && win->Kind == wkToplevel)
            MakeToplevel(*win);
    for (auto& [id, win] : FWindows)
        if (win->Shown && !win->XdgSurface && win->Kind != wkToplevel)
            MakePopup(*win);
}

void TWaylandBackend::MakeToplevel(TWindow& win)
{
    win.XdgSurface = xdg_wm_base_get_xdg_surface(FWl->WmBase(), win.Surface);
    xdg_surface_add_listener(win.XdgSurface, &kXdgSurfaceListener, &win);
    win.Toplevel = xdg_surface_get_toplevel(win.XdgSurface);
    xdg_toplevel_add_listener(win.Toplevel, &kToplevelListener, &win);
    xdg_toplevel_set_app_id(win.Toplevel, kAppId);
    xdg_toplevel_set_title(win.Toplevel, win.Title.c_str());
    // A fixed size: tiling compositors float such windows.
    const int w = Extent(win.Bounds.Width());
    const int h = Extent(win.Bounds.Height());
    xdg_toplevel_set_min_size(win.Toplevel, w, h);
    xdg_toplevel_set_max_size(win.Toplevel, w, h);
    if (TWindow* parent = Find(win.Owner); parent && parent->Toplevel)
        xdg_toplevel_set_parent(win.Toplevel, parent->Toplevel);
    // The skin is the window's frame: no other, where the compositor asks.
    if (FWl->Decorations()) {
        win.Decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(FWl->Decorations(), win.Toplevel);
        zxdg_toplevel_decoration_v1_add_listener(win.Decoration, &kDecorationListener, &win);
        zxdg_toplevel_decoration_v1_set_mode(win.Decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    win.Presenter->Commit();
}

// A popup is placed by its compositor relative to its owner, at the place
// the forms asked for less the owner's virtual origin; it may be slid or
// flipped to stay on the screen. An owner not configured yet waits.
bool TWaylandBackend::MakePopup(TWindow& win)
{
    TWindow* owner = Find(win.Owner);
    if (!owner || !owner->XdgSurface) {
        // Without an owner of its own, the window with the keys or the pointer.
        owner = Root(Find(FKeyboard->Focus()));
        if (!owner)
            owner = Root(Find(FPointerWindow));
        if (owner)
            win.Owner = owner->Id;
    }
    if (!owner || !owner->Configured)
        return false;
    const int ownerWidth = Extent(owner->Bounds.Width());
    const int ownerHeight = Extent(owner->Bounds.Height());
    const TPoint at{win.Bounds.Left - owner->Bounds.Left, win.Bounds.Top - owner->Bounds.Top};
    win.Asked = win.Placed = at;
    // The anchor must lie within the owner; the rest is an offset.
    const TPoint anchor{std::clamp(at.X, 0, ownerWidth - 1), std::clamp(at.Y, 0, ownerHeight - 1)};
    xdg_positioner* positioner = xdg_wm_base_create_positioner(FWl->WmBase());
    xdg_positioner_set_size(positioner, Extent(win.Bounds.Width()), Extent(win.Bounds.Height()));
    xdg_positioner_set_anchor_rect(positioner, anchor.X, anchor.Y, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_offset(positioner, at.X - anchor.X, at.Y - anchor.Y);
    xdg_positioner_set_constraint_adjustment(
        positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    win.XdgSurface = xdg_wm_base_get_xdg_surface(FWl->WmBase(), win.Surface);
    xdg_surface_add_listener(win.XdgSurface, &kXdgSurfaceListener, &win);
    win.Popup = xdg_surface_get_popup(win.XdgSurface, owner->XdgSurface, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(win.Popup, &kPopupListener, &win);
    // The menu holds the pointer and the keys: a press anywhere else
    // dismisses it. The grab must answer a press or a key.
    if (win.Kind == wkMenu && FGrab == win.Id && FWl->Seat() && FInputSerial)
        xdg_popup_grab(win.Popup, FWl->Seat(), FInputSerial);
    win.Presenter->Commit();
    return true;
}

void TWaylandBackend::SetBounds(TNativeWindow w, const TRect& bounds)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    const bool resized = bounds.Width() != win->Bounds.Width() || bounds.Height() != win->Bounds.Height();
    const bool moved = bounds.Left != win->Bounds.Left || bounds.Top != win->Bounds.Top;
    // A toplevel cannot place itself: a new place moves its virtual origin
    // alone, and positions stay where the forms expect them.
    win->Bounds = bounds;
    if (win->Toplevel && resized) {
        xdg_toplevel_set_min_size(win->Toplevel, Extent(bounds.Width()), Extent(bounds.Height()));
        xdg_toplevel_set_max_size(win->Toplevel, Extent(bounds.Width()), Extent(bounds.Height()));
    }
    // A popup shown is placed anew.
    if (win->Popup && (resized || moved)) {
        Unmap(*win);
        Realize();
    }
}

void TWaylandBackend::SetVisible(TNativeWindow w, bool visible)
{
    TWindow* win = Live(w);
    if (!win || visible == win->Shown)
        return;
    win->Shown = visible;
    if (!visible) {
        Unmap(*win);
        if (FGrab == w)
            FGrab = 0;
    } else if (win->Kind == wkToplevel) {
        // At once: the compositor's first configure is on its way while
        // the first frame is drawn. Its parent, told right after, still
        // comes before the first buffer. A popup waits for the loop's turn,
        // for the grab asked after it is shown.
        MakeToplevel(*win);
    }
    FWl->Flush();
}

void TWaylandBackend::SetTitle(TNativeWindow w, const std::string& title)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    win->Title = title;
    if (win->Toplevel)
        xdg_toplevel_set_title(win->Toplevel, title.c_str());
}

// The icon is the desktop file's, found by the app id.
void TWaylandBackend::SetIcon(TNativeWindow, const TPixelBuffer&) {}

void TWaylandBackend::SetCursor(TNativeWindow w, TCursorShape shape)
{
    TWindow* win = Live(w);
    if (!win || win->Cursor == shape)
        return;
    win->Cursor = shape;
    if (FPointerWindow == w)
        ShowCursor();
}

// The outline is the buffer's alpha and the surface's input region; both
// come with the next commit.
void TWaylandBackend::SetOutline(TNativeWindow w, const std::vector<TRect>& rects)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    SetInputRegion(*win, rects);
    win->Presenter->SetOutline(rects);
}

void TWaylandBackend::SetInputRegion(TWindow& win, const std::vector<TRect>& rects)
{
    if (rects.empty()) {
        wl_surface_set_input_region(win.Surface, nullptr);
        return;
    }
    wl_region* region = wl_compositor_create_region(FWl->Compositor());
    for (const TRect& r : rects)
        if (!r.IsEmpty())
            wl_region_add(region, r.Left, r.Top, r.Width(), r.Height());
    wl_surface_set_input_region(win.Surface, region);
    wl_region_destroy(region);
}

void TWaylandBackend::Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty)
{
    if (TWindow* win = Live(w)) {
        win->Presenter->Present(surface, dirty);
        FWl->Flush();
    }
}

// A Wayland client neither stacks nor focuses its windows: the compositor
// raises and focuses a new window, and the parent again when its child goes.
void TWaylandBackend::Raise(TNativeWindow) {}

void TWaylandBackend::Focus(TNativeWindow) {}

void TWaylandBackend::SetModalOwner(TNativeWindow w, TNativeWindow owner)
{
    TWindow* win = Live(w);
    if (!win || win->Kind != wkToplevel)
        return;
    win->Owner = owner;
    TWindow* parent = Find(owner);
    if (win->Toplevel)
        xdg_toplevel_set_parent(win->Toplevel, parent && parent->Toplevel ? parent->Toplevel : nullptr);
}

void TWaylandBackend::SetPopup(TNativeWindow w, TNativeWindow owner)
{
    if (TWindow* win = Live(w); win && !win->XdgSurface) {
        win->Kind = wkMenu;
        win->Owner = owner;
    }
}

void TWaylandBackend::SetHintOwner(TNativeWindow w, TNativeWindow owner)
{
    if (TWindow* win = Live(w); win && !win->XdgSurface) {
        win->Kind = wkHint;
        win->Owner = owner;
    }
}

}  // namespace nuv
