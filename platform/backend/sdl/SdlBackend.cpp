#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/AudioDrivers.h"
#include "platform/backend/ScaleFactor.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VirtualKeys.h"

// X11 last: its macros (None, Bool, ...) must not reach anything above.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

namespace nuv {
namespace {

// SDL key symbols to the platform's virtual-key codes. The keypad follows
// Num Lock: digits with it on, arrows and navigation with it off.
struct TKeyName {
    SDL_Keycode Sym;
    int Key;
    int KeyWithNumLock;  // 0: the same as Key
};

constexpr TKeyName kKeys[] = {
    {SDLK_KP_0, VK_INSERT, VK_NUMPAD0},   {SDLK_KP_1, VK_END, VK_NUMPAD1},
    {SDLK_KP_2, VK_DOWN, VK_NUMPAD2},     {SDLK_KP_3, VK_NEXT, VK_NUMPAD3},
    {SDLK_KP_4, VK_LEFT, VK_NUMPAD4},     {SDLK_KP_5, VK_CLEAR, VK_NUMPAD5},
    {SDLK_KP_6, VK_RIGHT, VK_NUMPAD6},    {SDLK_KP_7, VK_HOME, VK_NUMPAD7},
    {SDLK_KP_8, VK_UP, VK_NUMPAD8},       {SDLK_KP_9, VK_PRIOR, VK_NUMPAD9},
    {SDLK_KP_PERIOD, VK_DELETE, VK_DECIMAL},
    {SDLK_KP_ENTER, VK_RETURN, 0},        {SDLK_KP_PLUS, VK_ADD, 0},
    {SDLK_KP_MINUS, VK_SUBTRACT, 0},      {SDLK_KP_MULTIPLY, VK_MULTIPLY, 0},
    {SDLK_KP_DIVIDE, VK_DIVIDE, 0},       {SDLK_RETURN, VK_RETURN, 0},
    {SDLK_ESCAPE, VK_ESCAPE, 0},          {SDLK_SPACE, VK_SPACE, 0},
    {SDLK_BACKSPACE, VK_BACK, 0},         {SDLK_TAB, VK_TAB, 0},
    {SDLK_LEFT, VK_LEFT, 0},              {SDLK_UP, VK_UP, 0},
    {SDLK_RIGHT, VK_RIGHT, 0},            {SDLK_DOWN, VK_DOWN, 0},
    {SDLK_PAGEUP, VK_PRIOR, 0},           {SDLK_PAGEDOWN, VK_NEXT, 0},
    {SDLK_END, VK_END, 0},                {SDLK_HOME, VK_HOME, 0},
    {SDLK_INSERT, VK_INSERT, 0},          {SDLK_DELETE, VK_DELETE, 0},
    {SDLK_LSHIFT, VK_SHIFT, 0},           {SDLK_RSHIFT, VK_SHIFT, 0},
    {SDLK_LCTRL, VK_CONTROL, 0},          {SDLK_RCTRL, VK_CONTROL, 0},
    {SDLK_LALT, VK_MENU, 0},              {SDLK_RALT, VK_MENU, 0},
    {SDLK_PAUSE, VK_PAUSE, 0},            {SDLK_CAPSLOCK, VK_CAPITAL, 0},
};

int VirtualKey(const SDL_Keysym& k)
{
    SDL_Keycode s = k.sym;
    if (s >= SDLK_a && s <= SDLK_z)
        return 'A' + (s - SDLK_a);
    if (s >= SDLK_0 && s <= SDLK_9)
        return '0' + (s - SDLK_0);
    if (s >= SDLK_F1 && s <= SDLK_F12)
        return VK_F1 + (s - SDLK_F1);
    bool numLock = (k.mod & KMOD_NUM) != 0;
    for (const TKeyName& name : kKeys)
        if (name.Sym == s)
            return numLock && name.KeyWithNumLock ? name.KeyWithNumLock : name.Key;
    return 0;
}

unsigned ShiftState(uint16_t mod)
{
    unsigned shift = 0;
    if (mod & KMOD_SHIFT)
        shift |= kShift;
    if (mod & KMOD_CTRL)
        shift |= kCtrl;
    if (mod & KMOD_ALT)
        shift |= kAlt;
    return shift;
}

unsigned CurrentShift() { return ShiftState(static_cast<uint16_t>(SDL_GetModState())); }

// What building the windows needs of the display before SDL has reached it:
// the X resources, where the desktop keeps Xft.dpi, and the screen's size.
// They come over a connection of our own, made with xcb, which is safe to
// use beside the one SDL opens later.
struct TDisplayFacts {
    xcb_connection_t* Connection = nullptr;
    const xcb_screen_t* Screen = nullptr;
    std::string Resources;
    TPoint RootSize;
};

TDisplayFacts ReadDisplayFacts()
{
    // The outline is an X SHAPE, so the game needs an X server (XWayland will do).
    const char* name = std::getenv("DISPLAY");
    int screenNumber = 0;
    TDisplayFacts facts;
    facts.Connection = xcb_connect(name, &screenNumber);
    if (xcb_connection_has_error(facts.Connection)) {
        xcb_disconnect(facts.Connection);
        throw Exception(std::string("cannot open the X display \"") + name + "\" that DISPLAY names");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(facts.Connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    facts.Screen = screen;
    facts.RootSize = {screen->width_in_pixels, screen->height_in_pixels};
    TEarlyWindow::Prefetch(facts.Connection);
    // Up to 1 MiB of resources, in the four-byte units the request counts.
    xcb_get_property_cookie_t asked = xcb_get_property(facts.Connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                                       XCB_ATOM_STRING, 0, (1u << 20) / 4);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(facts.Connection, asked, nullptr)) {
        facts.Resources.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                               static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return facts;
}

// A graphics context for putting our pixels into the window unconverted,
// when its visual keeps them as we do: 8-bit red, green and blue in a 32-bit
// little-endian word. Null when it does not.
void* NewDirectGc(Display* display, Window window, int& depth)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display, window, &attrs) || !attrs.visual)
        return nullptr;
    if ((attrs.depth != 24 && attrs.depth != 32) || ImageByteOrder(display) != LSBFirst ||
        attrs.visual->red_mask != 0xFF0000 || attrs.visual->green_mask != 0xFF00 || attrs.visual->blue_mask != 0xFF)
        return nullptr;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirtyTwoBits = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == attrs.depth)
            thirtyTwoBits = formats[i].bits_per_pixel == 32;
    if (formats)
        XFree(formats);
    if (!thirtyTwoBits)
        return nullptr;
    depth = attrs.depth;
    return XCreateGC(display, window, 0, nullptr);
}

}  // namespace

TSdlBackend::TSdlBackend()
{
    if (const char* name = std::getenv("DISPLAY"); !name || !*name)
        throw ENoDisplay("it needs X11 or XWayland, and DISPLAY is not set");
    if (pipe2(FWakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw Exception("cannot create the loop's wake-up pipe");
    FAudio = std::make_unique<TSdlAudio>();
    // What building the windows needs: the scale and the screen.
    try {
        TDisplayFacts facts = ReadDisplayFacts();
        FOwn = facts.Connection;
        FScreen = facts.Screen;
        FRootSize = facts.RootSize;
        TScaleChoice scale = ChooseScale(std::getenv("NUVBRIKKO_SCALE"), facts.Resources, std::getenv("GDK_SCALE"));
        if (!scale.Problem.empty())
            std::fprintf(stderr, "NUVBRK: %s\n", scale.Problem.c_str());
        // Nearest keeps the digits, boxes and one-pixel lines exact; a smooth
        // filter would soften them all to win a little on the skin's curves.
        FScale = TDisplayScale(scale.Factor, sfNearest);
    } catch (const std::exception& e) {
        throw ENoDisplay(e.what());
    }
}

void TSdlBackend::Connect()
{
    // X even when the desktop asks every program for Wayland.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // Plain window surfaces: an OpenGL renderer costs start-up time and memory
    // and re-creates the native window, which drops its outline.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");
    // Closing a window is the forms' business; SDL_QUIT then only means a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The audio drivers worth trying on this machine, unless the player chose.
    if (!std::getenv("SDL_AUDIODRIVER")) {
        std::vector<std::string> compiled;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
            compiled.emplace_back(SDL_GetAudioDriver(i));
        if (std::string drivers = AudioDriversToTry(ReadSoundCards(), compiled); !drivers.empty())
            SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Exception(std::string("cannot open the display (") + SDL_GetError() + ")");
    // Pointer motion is read from X itself (see Translate).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
}

// SDL connects when it is first needed. In the game that is after the
// first frame, which goes first: it does not need SDL, and SDL's start (a
// third of it reading the keyboard's compose table) slowed it by a quarter
// on two cores when both ran at once.
bool TSdlBackend::Connected()
{
    if (!FConnectTried) {
        FConnectTried = true;
        try {
            Connect();
        } catch (const std::exception& e) {
            FProblem = e.what();
        }
        if (FProblem.empty())
            AdoptEarlyWindows();
    }
    return FProblem.empty();
}

// SDL takes over the windows made while it connected: from now on their
// input comes through it, and they are painted and moved like the others.
void TSdlBackend::AdoptEarlyWindows()
{
    for (auto& [id, w] : FWindows) {
        if (!WaitsForSdl(w))
            continue;
        w.Early->Sync();
        SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(w.XWindow)));
        if (!sdl) {
            FProblem = std::string("cannot hand the first window to SDL (") + SDL_GetError() + ")";
            return;
        }
        Attach(w, sdl);
        // The input SDL asks for on the windows it makes itself.
        if (w.Display)
            XSelectInput(static_cast<Display*>(w.Display), w.XWindow,
                         FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                             ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                             PropertyChangeMask | StructureNotifyMask | KeymapStateMask);
        // SDL reads the place from X, which a window manager's frame offsets.
        TPoint at = FScale.ToNative(TPoint{w.Bounds.Left, w.Bounds.Top});
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        if (x != at.X || y != at.Y)
            SDL_SetWindowPosition(sdl, at.X, at.Y);
        if (w.FocusWanted)
            SDL_SetWindowInputFocus(sdl);
        w.FocusWanted = false;
    }
}

void TSdlBackend::WaitUntilReady()
{
    if (!Connected())
        throw ENoDisplay(FProblem);
}

bool TSdlBackend::RedrawsText() const { return FScale.Factor() > 1; }

TSdlBackend::~TSdlBackend()
{
    FAudio.reset();
    close(FWakePipe[0]);
    close(FWakePipe[1]);
    for (auto& [id, w] : FWindows)
        Free(w);
    for (auto& [shape, cursor] : FCursors)
        SDL_FreeCursor(cursor);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (FOwn)
        xcb_disconnect(FOwn);
}

TSdlBackend::TWindow* TSdlBackend::Find(TNativeWindow w)
{
    auto it = FWindows.find(w);
    return it == FWindows.end() ? nullptr : &it->second;
}

TNativeWindow TSdlBackend::IdOf(uint32_t sdlWindowId) const
{
    for (const auto& [id, w] : FWindows)
        if (w.Sdl && w.SdlId == sdlWindowId)
            return id;
    return 0;
}

TNativeWindow TSdlBackend::CreateWindow(const TRect& bounds, const std::string& title)
{
    TRect native = FScale.ToNative(bounds);
    TWindow w;
    w.Bounds = bounds;
    // Before SDL has connected, a window of our own can show the first
    // frame at once.
    if (!FConnectTried && FOwn && FScreen)
        w.Early = TEarlyWindow::Create(FOwn, *FScreen, native, title);
    if (w.Early) {
        w.XWindow = w.Early->Window();
    } else {
        if (!Connected())
            return 0;
        SDL_Window* sdl = SDL_CreateWindow(title.c_str(), native.Left, native.Top, std::max(native.Width(), 1),
                                           std::max(native.Height(), 1), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (!sdl)
            throw Exception(std::string("cannot create a window (") + SDL_GetError() + ")");
        Attach(w, sdl);
    }
    TNativeWindow id = FNextId++;
    FWindows.emplace(id, std::move(w));
    return id;
}

void TSdlBackend::Attach(TWindow& w, SDL_Window* sdl)
{
    w.Sdl = sdl;
    w.SdlId = SDL_GetWindowID(sdl);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11) {
        w.Display = info.info.x11.display;
        w.XWindow = info.info.x11.window;
        FDisplay = w.Display;
        w.Gc = NewDirectGc(static_cast<Display*>(w.Display), w.XWindow, w.Depth);
    }
    // Anything else presents through SDL's window surface, made now: only
    // then is the native window the one that stays.
    if (!w.Gc)
        SDL_GetWindowSurface(sdl);
}

void TSdlBackend::DestroyWindow(TNativeWindow w)
{
    if (TWindow* win = Find(w)) {
        Free(*win);
        FWindows.erase(w);
    }
}

void TSdlBackend::Free(TWindow& w)
{
    if (w.Gc)
        XFreeGC(static_cast<Display*>(w.Display), static_cast<GC>(w.Gc));
    if (w.Sdl)
        SDL_DestroyWindow(w.Sdl);
    // X carries out what SDL asked of an adopted window before our own
    // connection ends it: the two connections are not served in order.
    if (w.Early && w.Display)
        XSync(static_cast<Display*>(w.Display), False);
    w.Early.reset();
}

void TSdlBackend::SetBounds(TNativeWindow w, const TRect& bounds)
{
    if (!Connected())
        return;
    TWindow* win = Find(w);
    if (!win)
        return;
    TRect native = FScale.ToNative(bounds);
    if (bounds.Left != win->Bounds.Left || bounds.Top != win->Bounds.Top)
        SDL_SetWindowPosition(win->Sdl, native.Left, native.Top);
    if (bounds.Width() != win->Bounds.Width() || bounds.Height() != win->Bounds.Height())
        SDL_SetWindowSize(win->Sdl, std::max(native.Width(), 1), std::max(native.Height(), 1));
    win->Bounds = bounds;
}

void TSdlBackend::SetVisible(TNativeWindow w, bool visible)
{
    if (TWindow* win = Find(w); win && visible && WaitsForSdl(*win)) {
        win->Early->Show();
        return;
    }
    if (!Connected())
        return;
    if (TWindow* win = Find(w)) {
        if (visible) {
            SDL_ShowWindow(win->Sdl);
            // A window manager may place a new window where it likes.
            TPoint at = FScale.ToNative(TPoint{win->Bounds.Left, win->Bounds.Top});
            SDL_SetWindowPosition(win->Sdl, at.X, at.Y);
        } else {
            SDL_HideWindow(win->Sdl);
        }
    }
}

void TSdlBackend::SetTitle(TNativeWindow w, const std::string& title)
{
    if (!Connected())
        return;
    if (TWindow* win = Find(w))
        SDL_SetWindowTitle(win->Sdl, title.c_str());
}

void TSdlBackend::SetIcon(TNativeWindow w, const TPixelBuffer& icon)
{
    TWindow* win = Find(w);
    if (!win || icon.Pixels.empty())
        return;
    if (WaitsForSdl(*win)) {
        win->Early->SetIcon(icon);
        return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<TPixel*>(icon.Pixels.data()), icon.Width,
                                                        icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        SDL_SetWindowIcon(win->Sdl, s);
        SDL_FreeSurface(s);
    }
}

void TSdlBackend::SetCursor(TNativeWindow, TCursorShape shape)
{
    if (!Connected())
        return;
    SDL_Cursor*& cursor = FCursors[shape];
    if (!cursor) {
        SDL_SystemCursor id = shape == csHand    ? SDL_SYSTEM_CURSOR_HAND
                              : shape == csIBeam ? SDL_SYSTEM_CURSOR_IBEAM
                              : shape == csSizeAll ? SDL_SYSTEM_CURSOR_SIZEALL
                                                   : SDL_SYSTEM_CURSOR_ARROW;
        cursor = SDL_CreateSystemCursor(id);
    }
    if (cursor && SDL_GetCursor() != cursor)
        SDL_SetCursor(cursor);
}

void TSdlBackend::SetOutline(TNativeWindow w, const std::vector<TRect>& rects)
{
    if (TWindow* win = Find(w)) {
        win->Outline = rects;
        ApplyOutline(*win);
    }
}

void TSdlBackend::ApplyOutline(TWindow& w)
{
    if (WaitsForSdl(w)) {
        w.Early->SetOutline(w.Outline.empty() ? w.Outline : FScale.ToNative(w.Outline));
        return;
    }
    if (!w.Display)
        return;
    auto* display = static_cast<Display*>(w.Display);
    int eventBase = 0;
    int errorBase = 0;
    if (!XShapeQueryExtension(display, &eventBase, &errorBase))
        return;
    if (w.Outline.empty()) {
        XShapeCombineMask(display, w.XWindow, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> xr;
        xr.reserve(w.Outline.size());
        for (const TRect& r : FScale.ToNative(w.Outline))
            if (!r.IsEmpty())
                xr.push_back({static_cast<short>(r.Left), static_cast<short>(r.Top),
                              static_cast<unsigned short>(r.Width()), static_cast<unsigned short>(r.Height())});
        XShapeCombineRectangles(display, w.XWindow, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()),
                                ShapeSet, Unsorted);
    }
    XFlush(display);
}

void TSdlBackend::Present(TNativeWindow w, const TPixelBuffer& buffer, const std::vector<TRect>& dirty)
{
    TWindow* win = Find(w);
    if (!win)
        return;
    if (WaitsForSdl(*win)) {
        std::vector<TRect> rects;
        if (const TPixelBuffer* frame = NativeFrame(*win, buffer, dirty, rects))
            win->Early->Put(*frame, rects);
        return;
    }
    if (win->Gc)
        PutPixels(*win, buffer, dirty);
    else
        PresentThroughSurface(*win, buffer, dirty);
}

// The back buffer itself at scale 1; at larger scales, one native-size copy
// that the dirty rectangles are scaled into. Null when nothing is to show.
const TPixelBuffer* TSdlBackend::NativeFrame(TWindow& win, const TPixelBuffer& buffer,
                                             const std::vector<TRect>& dirty, std::vector<TRect>& rects)
{
    const TPixelBuffer* source = &buffer;
    if (FScale.Factor() == 1) {
        for (const TRect& d : dirty)
            if (TRect r = d.Intersect(buffer.BoundsRect()); !r.IsEmpty())
                rects.push_back(r);
    } else {
        TPixelBuffer& native = win.Native;
        int nw = buffer.Width * FScale.Factor();
        int nh = buffer.Height * FScale.Factor();
        if (native.Width != nw || native.Height != nh)
            native.Resize(nw, nh);
        for (const TRect& d : dirty)
            if (TRect r = FScale.Present(buffer, d, native.Row(0), nw, nw, nh); !r.IsEmpty())
                rects.push_back(r);
        source = &native;
    }
    return rects.empty() || source->Pixels.empty() ? nullptr : source;
}

// Puts the dirty rectangles straight from the back buffer (at scale 1) or
// from one native-size copy (larger scales) into the X window: no window
// surface, no shared memory, no copy at scale 1.
void TSdlBackend::PutPixels(TWindow& win, const TPixelBuffer& buffer, const std::vector<TRect>& dirty)
{
    auto* display = static_cast<Display*>(win.Display);
    std::vector<TRect> rects;
    const TPixelBuffer* source = NativeFrame(win, buffer, dirty, rects);
    if (!source)
        return;
    auto gc = static_cast<GC>(win.Gc);
    // Rows narrower than the frame are packed into a block of their own
    // first: Xlib then sends them as they are, where it would copy them into
    // a scratch buffer that it keeps for good. Ours goes when the loop idles.
    std::vector<TPixel>& packed = FPacked;
    for (const TRect& r : rects) {
        const bool whole = r.Width() == source->Width;
        XImage image{};
        image.width = whole ? source->Width : r.Width();
        image.height = whole ? source->Height : r.Height();
        if (whole) {
            image.data = reinterpret_cast<char*>(const_cast<TPixel*>(source->Pixels.data()));
        } else {
            source->CopyRect(r, packed);
            image.data = reinterpret_cast<char*>(packed.data());
        }
        image.format = ZPixmap;
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = win.Depth;
        image.bytes_per_line = image.width * 4;
        image.bits_per_pixel = 32;
        image.red_mask = 0xFF0000;
        image.green_mask = 0xFF00;
        image.blue_mask = 0xFF;
        if (!XInitImage(&image))
            return;
        XPutImage(display, win.XWindow, gc, &image, whole ? r.Left : 0, whole ? r.Top : 0, r.Left, r.Top,
                  static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    }
    XFlush(display);
}

void TSdlBackend::PresentThroughSurface(TWindow& win, const TPixelBuffer& buffer, const std::vector<TRect>& dirty)
{
    SDL_Surface* surface = SDL_GetWindowSurface(win.Sdl);
    if (!surface)
        return;
    // The surface's own pixels when they are ours already; otherwise a
    // native copy that each rectangle is converted from.
    bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                  surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!direct && (win.Native.Width != surface->w || win.Native.Height != surface->h))
        win.Native.Resize(surface->w, surface->h);
    std::vector<SDL_Rect> rects;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    for (const TRect& d : dirty) {
        TRect r;
        if (direct) {
            r = FScale.Present(buffer, d, static_cast<TPixel*>(surface->pixels), surface->pitch / 4, surface->w,
                               surface->h);
        } else {
            r = FScale.Present(buffer, d, win.Native.Row(0), surface->w, surface->w, surface->h);
            if (!r.IsEmpty())
                SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_ARGB8888,
                                  win.Native.Row(r.Top) + r.Left, surface->w * 4, surface->format->format,
                                  static_cast<uint8_t*>(surface->pixels) + r.Top * surface->pitch +
                                      r.Left * surface->format->BytesPerPixel,
                                  surface->pitch);
        }
        if (!r.IsEmpty())
            rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(win.Sdl, rects.data(), static_cast<int>(rects.size()));
}

void TSdlBackend::Raise(TNativeWindow w)
{
    if (!Connected())
        return;
    if (TWindow* win = Find(w))
        SDL_RaiseWindow(win->Sdl);
}

void TSdlBackend::Focus(TNativeWindow w)
{
    if (TWindow* win = Find(w); win && WaitsForSdl(*win)) {
        win->FocusWanted = true;
        return;
    }
    if (!Connected())
        return;
    if (TWindow* win = Find(w))
        SDL_SetWindowInputFocus(win->Sdl);
}

void TSdlBackend::SetModalOwner(TNativeWindow w, TNativeWindow owner)
{
    if (!Connected())
        return;
    TWindow* win = Find(w);
    TWindow* parent = Find(owner);
    if (win && parent)
        SDL_SetWindowModalFor(win->Sdl, parent->Sdl);
}

bool TSdlBackend::Translate(const SDL_Event& in, TBackendEvent& out)
{
    auto screenPos = [this](TNativeWindow window, int x, int y) {
        TWindow* win = Find(window);
        int wx = 0;
        int wy = 0;
        if (win)
            SDL_GetWindowPosition(win->Sdl, &wx, &wy);
        return FScale.ToLogical({wx + x, wy + y});
    };
    auto button = [](uint8_t b) -> TBackendButton {
        if (b == SDL_BUTTON_RIGHT)
            return bbRight;
        return b == SDL_BUTTON_MIDDLE ? bbMiddle : bbLeft;
    };
    switch (in.type) {
    case SDL_QUIT:
        out.Kind = beQuit;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.Kind = in.type == SDL_KEYDOWN ? beKeyDown : beKeyUp;
        out.Window = IdOf(in.key.windowID);
        out.Key = VirtualKey(in.key.keysym);
        out.Shift = ShiftState(in.key.keysym.mod);
        return out.Key != 0;
    case SDL_TEXTINPUT:
        out.Kind = beText;
        out.Window = IdOf(in.text.windowID);
        out.Text = in.text.text;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.Kind = in.type == SDL_MOUSEBUTTONDOWN ? beMouseDown : beMouseUp;
        out.Window = IdOf(in.button.windowID);
        out.Button = button(in.button.button);
        out.Pos = screenPos(out.Window, in.button.x, in.button.y);
        out.Shift = CurrentShift();
        return true;
    case SDL_SYSWMEVENT:
        // SDL leaves out a move that lands where it last saw the pointer in
        // the window, which is what every step of dragging a window looks
        // like; X's own motion events (sent while a button is held) fill
        // those in. A move seen twice changes nothing.
        return TranslateX11(in, out);
    case SDL_MOUSEMOTION:
        out.Kind = beMouseMove;
        out.Window = IdOf(in.motion.windowID);
        out.Pos = screenPos(out.Window, in.motion.x, in.motion.y);
        out.Shift = CurrentShift();
        return true;
    case SDL_WINDOWEVENT:
        out.Window = IdOf(in.window.windowID);
        switch (in.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.Kind = bePaint;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.Kind = beMouseLeave;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.Kind = beClose;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            out.Kind = beMoved;
            out.Pos = FScale.ToLogical({in.window.data1, in.window.data2});
            if (TWindow* win = Find(out.Window))
                win->Bounds = Bounds(out.Pos.X, out.Pos.Y, win->Bounds.Width(), win->Bounds.Height());
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.Kind = beFocus;
            out.Focused = in.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool TSdlBackend::TranslateX11(const SDL_Event& in, TBackendEvent& out)
{
    const SDL_SysWMmsg* msg = in.syswm.msg;
    if (!msg || msg->subsystem != SDL_SYSWM_X11 || msg->msg.x11.event.type != MotionNotify)
        return false;
    const XMotionEvent& motion = msg->msg.x11.event.xmotion;
    for (auto& [id, win] : FWindows)
        if (win.XWindow == motion.window) {
            out.Kind = beMouseMove;
            out.Window = id;
            out.Pos = FScale.ToLogical({motion.x_root, motion.y_root});
            out.Shift = CurrentShift();
            return true;
        }
    return false;
}

int64_t TSdlBackend::Now() const { return GetTickCount64(); }

// SDL brings its subsystems up one at a time: a sound waits for the display.
TAudioOutput* TSdlBackend::Audio()
{
    Connected();
    return FAudio.get();
}

bool TSdlBackend::NextEvent(TBackendEvent& event, int timeoutMs)
{
    if (!Connected())
        return false;
    // A device gone quiet closes here, on the loop's thread; until then the
    // wait ends in time to close it.
    FAudio->CloseIfIdle();
    timeoutMs = FAudio->ClampWait(timeoutMs);
    const uint64_t start = SDL_GetTicks64();
    for (;;) {
        if (OwnEvent(event))
            return true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            event = TBackendEvent{};
            if (Translate(e, event))
                return true;
        }
        int remaining = -1;
        if (timeoutMs >= 0) {
            int64_t left = timeoutMs - static_cast<int64_t>(SDL_GetTicks64() - start);
            if (left <= 0)
                return false;
            remaining = static_cast<int>(left);
        } else {
            FPacked = {};  // nothing to do until input comes
        }
        if (Sleep(remaining))
            return false;
    }
}

// The window manager asks the maker of a window to close it: for the windows
// made before SDL was ready, that is our own connection. Nothing else of
// interest comes to it.
bool TSdlBackend::OwnEvent(TBackendEvent& event)
{
    if (!FOwn)
        return false;
    // The loop passes here at every event: the socket is read only when
    // Sleep has seen something come on it.
    while (xcb_generic_event_t* e = FOwnReadable ? xcb_poll_for_event(FOwn) : xcb_poll_for_queued_event(FOwn)) {
        TNativeWindow closed = 0;
        for (const auto& [id, w] : FWindows)
            if (w.Early && w.Early->IsCloseRequest(e))
                closed = id;
        std::free(e);
        if (closed) {
            event = TBackendEvent{};
            event.Kind = beClose;
            event.Window = closed;
            return true;
        }
    }
    FOwnReadable = false;
    return false;
}

// Sleeps until X has input, Wake is called or the time is up (true when
// woken). We wait on the connection ourselves: SDL's own blocking wait wakes
// itself by sending a message to a window, which can outlive the window.
bool TSdlBackend::Sleep(int timeoutMs)
{
    auto* display = static_cast<Display*>(FDisplay);
    if (!display) {
        SDL_Delay(timeoutMs < 0 ? 10 : static_cast<uint32_t>(std::min(timeoutMs, 10)));
        return false;
    }
    if (XPending(display) > 0)
        return false;
    const bool own = FOwn && !xcb_connection_has_error(FOwn);
    pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0},
                     {FWakePipe[0], POLLIN, 0},
                     {own ? xcb_get_file_descriptor(FOwn) : -1, POLLIN, 0}};
    const int ready = poll(fds, 3, timeoutMs);
    if (ready > 0 && fds[2].revents)
        FOwnReadable = true;  // input, or a broken connection for xcb to notice
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (read(FWakePipe[0], drain, sizeof drain) > 0) {
        }
        return true;
    }
    return false;
}

void TSdlBackend::Wake()
{
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(FWakePipe[1], &byte, 1);
}

// The windows are built before SDL connects; until it has, the X screen's
// own size answers, which is all that building them needs.
TPoint TSdlBackend::ScreenSize()
{
    if (!FConnectTried || !Connected())
        return FScale.ToLogical(FRootSize);
    SDL_Rect r{0, 0, FRootSize.X, FRootSize.Y};
    SDL_GetDisplayBounds(0, &r);
    return FScale.ToLogical({r.w, r.h});
}

TPoint TSdlBackend::CursorPos()
{
    Connected();
    int x = 0;
    int y = 0;
    // SDL answers from a cache that only its own input extension events
    // refresh; while a button is held that can lag, so X is asked directly.
    if (auto* display = static_cast<Display*>(FDisplay)) {
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask))
            return FScale.ToLogical({x, y});
    }
    SDL_GetGlobalMouseState(&x, &y);
    return FScale.ToLogical({x, y});
}

void TSdlBackend::SetCapture(bool captured)
{
    if (Connected())
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

}  // namespace nuv
