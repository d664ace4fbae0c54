#pragma once
// TSdlBackend: the desktop through SDL2 without OpenGL. Windows are
// borderless, take their outline from the X SHAPE extension on SDL's X11
// window, and present dirty rectangles straight to X from the back buffer
// (through SDL's window surface where X keeps pixels in another format).
// A window asked for before SDL has connected is made over a connection of
// our own and shown at once (TEarlyWindow); SDL adopts it when it connects.
#include <map>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/DisplayScale.h"
#include "platform/backend/sdl/EarlyWindow.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace nuv {

class TSdlAudio;

class TSdlBackend : public TBackend {
public:
    // Raises ENoDisplay when DISPLAY names no X display. SDL connects when
    // a call first needs it (after the first frame, which does not);
    // WaitUntilReady connects and raises when that failed. Windows are made
    // NUVBRIKKO_SCALE (or the desktop's scale) times larger than asked;
    // every position in and out stays in logical pixels.
    TSdlBackend();
    ~TSdlBackend() override;

    TNativeWindow CreateWindow(const TRect& bounds, const std::string& title) override;
    void DestroyWindow(TNativeWindow w) override;
    void SetBounds(TNativeWindow w, const TRect& bounds) override;
    void SetVisible(TNativeWindow w, bool visible) override;
    void SetTitle(TNativeWindow w, const std::string& title) override;
    void SetIcon(TNativeWindow w, const TPixelBuffer& icon) override;
    void SetCursor(TNativeWindow w, TCursorShape shape) override;
    void SetOutline(TNativeWindow w, const std::vector<TRect>& rects) override;
    void Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty) override;
    bool RedrawsText() const override;
    void Raise(TNativeWindow w) override;
    void Focus(TNativeWindow w) override;
    void SetModalOwner(TNativeWindow w, TNativeWindow owner) override;
    bool NextEvent(TBackendEvent& event, int timeoutMs) override;
    void Wake() override;
    TPoint ScreenSize() override;
    TPoint CursorPos() override;
    void SetCapture(bool captured) override;
    int64_t Now() const override;
    TAudioOutput* Audio() override;
    void WaitUntilReady() override;

private:
    struct TWindow {
        SDL_Window* Sdl = nullptr;   // null until SDL has adopted an early window
        uint32_t SdlId = 0;
        std::unique_ptr<TEarlyWindow> Early;  // made before SDL was ready
        bool FocusWanted = false;    // asked of an early window SDL has not adopted yet
        void* Display = nullptr;     // X11 Display*, when SDL runs on X11
        unsigned long XWindow = 0;   // X11 Window
        std::vector<TRect> Outline;  // logical
        TRect Bounds;                // logical
        void* Gc = nullptr;          // X11 GC when pixels go to X directly
        int Depth = 24;
        TPixelBuffer Native;         // the scaled frame, or one in another pixel format
    };
    void Connect();
    // Connects SDL on the first call, and lets it adopt the early windows;
    // false when that failed (calls then do nothing).
    bool Connected();
    void AdoptEarlyWindows();
    void Attach(TWindow& w, SDL_Window* sdl);
    static bool WaitsForSdl(const TWindow& w) { return w.Early && !w.Sdl; }
    TWindow* Find(TNativeWindow w);
    TNativeWindow IdOf(uint32_t sdlWindowId) const;
    void Free(TWindow& w);  // its GC, the SDL window and the early window
    bool OwnEvent(TBackendEvent& event);
    bool Translate(const SDL_Event& in, TBackendEvent& out);
    bool TranslateX11(const SDL_Event& in, TBackendEvent& out);
    void ApplyOutline(TWindow& w);
    // The frame in screen pixels and the rectangles of it to show.
    const TPixelBuffer* NativeFrame(TWindow& win, const TPixelBuffer& buffer, const std::vector<TRect>& dirty,
                                    std::vector<TRect>& rects);
    void PutPixels(TWindow& win, const TPixelBuffer& buffer, const std::vector<TRect>& dirty);
    void PresentThroughSurface(TWindow& win, const TPixelBuffer& buffer, const std::vector<TRect>& dirty);
    bool Sleep(int timeoutMs);

    TDisplayScale FScale;
    std::map<TNativeWindow, TWindow> FWindows;
    std::vector<TPixel> FPacked;  // a narrow rectangle's rows, kept while the loop is busy
    TNativeWindow FNextId = 1;
    std::map<TCursorShape, SDL_Cursor*> FCursors;
    void* FDisplay = nullptr;  // SDL's X11 connection, once a window exists
    int FWakePipe[2] = {-1, -1};
    std::unique_ptr<TSdlAudio> FAudio;
    bool FConnectTried = false;          // SDL's video was brought up, or tried
    std::string FProblem;                // why it failed; empty when it did not
    xcb_connection_t* FOwn = nullptr;    // our own connection: display facts, early windows
    bool FOwnReadable = false;           // Sleep saw input on FOwn that OwnEvent has not read
    const xcb_screen_t* FScreen = nullptr;
    TPoint FRootSize{1024, 768};         // native
};

}  // namespace nuv
