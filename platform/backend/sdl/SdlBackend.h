#pragma once
// TSdlBackend: the desktop through SDL2 without OpenGL. Windows are
// borderless, present through their window surface with dirty rectangles,
// and take their outline from the X SHAPE extension on SDL's X11 window.
#include <map>
#include <memory>

#include "platform/backend/Backend.h"
#include "platform/backend/DisplayScale.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace nuv {

class TSdlAudio;

class TSdlBackend : public TBackend {
public:
    // Raises Exception when no X display can be opened. Windows are made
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
    bool RedrawsText() const override { return FScale.Factor() > 1; }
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

private:
    struct TWindow {
        SDL_Window* Sdl = nullptr;
        void* Display = nullptr;     // X11 Display*, when SDL runs on X11
        unsigned long XWindow = 0;   // X11 Window
        std::vector<TRect> Outline;  // logical
        TRect Bounds;                // logical
        std::vector<TPixel> Native;  // for surfaces in another pixel format
    };
    TWindow* Find(TNativeWindow w);
    bool Translate(const SDL_Event& in, TBackendEvent& out);
    bool TranslateX11(const SDL_Event& in, TBackendEvent& out);
    void ApplyOutline(TWindow& w);
    bool Sleep(int timeoutMs);

    TDisplayScale FScale;
    std::map<TNativeWindow, TWindow> FWindows;
    std::map<TCursorShape, SDL_Cursor*> FCursors;
    void* FDisplay = nullptr;  // SDL's X11 connection, once a window exists
    int FWakePipe[2] = {-1, -1};
    std::unique_ptr<TSdlAudio> FAudio;
};

}  // namespace nuv
