#pragma once
// TMouse: the pointer. It turns the backend's pointer events into control
// messages: hit-testing through window regions, enter and leave, capture,
// clicks and double clicks.
#include "platform/backend/Backend.h"
#include "platform/forms/Control.h"

namespace nuv {

class TForm;

class TMouse {
public:
    explicit TMouse(TBackend* backend) : FBackend(backend) {}

    TPoint CursorPos() const { return FBackend->CursorPos(); }
    // The control that gets every pointer message until the buttons are up.
    TControl* Capture() const { return FCapture; }
    void SetCapture(TControl* control);
    // The control under the pointer, told of entry and leaving.
    TControl* Hover() const { return FHover; }
    static constexpr int DoubleClickTime = 500;

    void HandleEvent(TForm* form, const TBackendEvent& e);
    void ControlDestroying(TControl* control);
    void FormHidden(TForm* form);

private:
    void SetHover(TControl* control);
    void UpdateCursor(TForm* form, TControl* control);

    TBackend* FBackend;
    TControl* FCapture = nullptr;
    TControl* FHover = nullptr;
    TForm* FFrameForm = nullptr;  // tracking a press on a form's frame
    unsigned FButtons = 0;
    TControl* FLastDown = nullptr;
    TMouseButton FLastButton = mbLeft;
    int64_t FLastDownTime = 0;
    TPoint FLastDownPos;
    bool FLastWasDouble = false;
};

extern TMouse* Mouse;

}  // namespace nuv
