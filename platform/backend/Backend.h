#pragma once
// TBackend, what the message loop talks to: native windows, input events
// (the game controllers' among them), the pointer and the screen, the clock
// and the audio output. Forms never see X11, Wayland or SDL; tests swap in
// the headless backend. All positions are screen pixels unless named
// otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/AudioOutput.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

using TNativeWindow = uint32_t;

// The desktop could not be reached: no window can be shown.
class ENoDisplay : public Exception {
    using Exception::Exception;
};  // 0 is no window

enum TBackendEventKind {
    bePaint,       // the window's content was lost: present all of it again
    beKeyDown,
    beKeyUp,
    beText,        // typed text, UTF-8
    beMouseDown,
    beMouseUp,
    beMouseMove,
    beMouseLeave,  // the pointer left the window
    beClose,       // the user asked to close the window
    beDestroyed,   // another program destroyed the window
    beMoved,       // the window manager moved the window
    beFocus,       // the window got (Focused) or lost the keyboard focus
    beQuit,        // the program is to end: a signal, or the desktop went away
    beController,         // a game controller's input: Key is a TControllerInput, Value its state
    beControllerAdded,    // a game controller came; Value: how many there are now
    beControllerRemoved,  // a game controller went; Value: how many are left
};

// The inputs of a standard game controller, named by place: A is the
// bottom face button, B the right, X the left, Y the top one.
enum TControllerInput {
    ciA, ciB, ciX, ciY, ciBack, ciStart,
    ciUp, ciDown, ciLeft, ciRight,  // the D-pad
    ciStickX,  // the left stick across: Value from -32768 (left) to 32767
};
constexpr int kControllerInputCount = ciStickX + 1;

enum TBackendButton { bbLeft, bbRight, bbMiddle };

// Shift state bits, as the control layer's TShiftState uses them.
enum : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

struct TBackendEvent {
    TBackendEventKind Kind = bePaint;
    TNativeWindow Window = 0;
    int Key = 0;              // virtual-key code for key events
    unsigned Shift = 0;       // kShift | kAlt | kCtrl
    TBackendButton Button = bbLeft;
    TPoint Pos;               // pointer in screen coordinates
    bool Focused = false;
    std::string Text;
    int Value = 0;       // controller events: 1 pressed, 0 released; the stick's position
    int Controller = 0;  // controller events: which controller, while it is there
};

enum TCursorShape { csArrow, csHand, csIBeam, csSizeAll };

// Now() is the message loop's time in milliseconds.
class TBackend : public TClock {
public:
    virtual ~TBackend() = default;

    virtual TNativeWindow CreateWindow(const TRect& bounds, const std::string& title) = 0;
    virtual void DestroyWindow(TNativeWindow w) = 0;
    virtual void SetBounds(TNativeWindow w, const TRect& bounds) = 0;
    virtual void SetVisible(TNativeWindow w, bool visible) = 0;
    virtual void SetTitle(TNativeWindow w, const std::string& title) = 0;
    virtual void SetIcon(TNativeWindow w, const TPixelBuffer& icon) = 0;
    virtual void SetCursor(TNativeWindow w, TCursorShape shape) = 0;
    // The window's outline in window coordinates; an empty list removes it.
    virtual void SetOutline(TNativeWindow w, const std::vector<TRect>& rects) = 0;
    // Shows the parts of surface (the window's size) named by dirty.
    virtual void Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty) = 0;
    // True when Present draws the text runs a surface keeps again at a
    // higher resolution; windows' back buffers then keep them.
    virtual bool RedrawsText() const { return false; }
    virtual void Raise(TNativeWindow w) = 0;
    virtual void Focus(TNativeWindow w) = 0;
    // Keeps w above owner while w is modal; owner 0 ends that.
    virtual void SetModalOwner(TNativeWindow w, TNativeWindow owner) = 0;
    // Makes w a popup (a menu) of owner, before w is first shown: no window
    // manager frames, places or focuses it, and showing it leaves the
    // keyboard focus where it is. owner may be 0.
    virtual void SetPopup(TNativeWindow w, TNativeWindow owner) {}
    // While a popup is open every pointer event reaches the program: over
    // its own windows as usual, anywhere else on the screen as events of w
    // (positions stay screen pixels), so that a press outside closes the
    // popup. It overrides SetCapture until GrabPointer(0) releases it.
    virtual void GrabPointer(TNativeWindow w) {}
    // Whether w holds the pointer since its GrabPointer: another program
    // holding it (X lets one) makes the grab fail, and a popup that would
    // hear no press outside it is not to stay open. A desktop that gives a
    // popup its grab with its role need not say.
    virtual bool HoldsPointer(TNativeWindow w) { return w != 0; }
    // Makes w the hint (a tooltip) of owner, before w is first shown: where
    // windows cannot place themselves it is placed relative to owner; it is
    // never focused. owner may be 0.
    virtual void SetHintOwner(TNativeWindow w, TNativeWindow owner) {}
    // Asks the desktop to move w itself while the button just pressed on
    // it is held (where it lets no program place its windows): true when
    // it does, and the program then moves nothing. The release of that
    // button comes when the move ends, or as it starts.
    virtual bool BeginMove(TNativeWindow w) { return false; }

    // Waits up to timeoutMs (negative: without limit) for the next event.
    virtual bool NextEvent(TBackendEvent& event, int timeoutMs) = 0;
    // Ends a wait of NextEvent early; safe from any thread.
    virtual void Wake() = 0;

    virtual TPoint ScreenSize() = 0;
    virtual TPoint CursorPos() = 0;
    // While captured, the pointer's events keep going to the pressed window.
    virtual void SetCapture(bool captured) = 0;

    // The one audio output, there whether or not a device can be opened.
    virtual TAudioOutput* Audio() = 0;
    // Lowers the scale, where one is applied, to the largest at which a
    // window of this logical size fits the screen's work area; called
    // before the first window is made.
    virtual void FitScale(TPoint logicalWindow) {}
    // Called once, when the main window's first frame is drawn: a backend
    // may put off until then what that frame does not need (reading the
    // keymap, looking for game controllers). One whose windows appear only
    // once the desktop answers (a Wayland compositor's first configure)
    // waits for that here, so that what the program puts off until after
    // its first frame does not hold the frame back. A desktop lost by then
    // is reported as it is later: beQuit, then ExitStatus.
    virtual void FirstFrameShown() {}
    // The program's exit status as far as the backend is concerned: non-zero
    // once the desktop went away under it.
    virtual int ExitStatus() const { return 0; }
};

}  // namespace nuv
