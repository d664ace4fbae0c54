#include "platform/forms/Mouse.h"

#include <cstdlib>

#include "platform/forms/Application.h"

namespace nuv {

TMouse* Mouse = nullptr;

// How pointer events reach controls:
//
//   event             capture  pointer over  message goes to   and then
//   move              none     B             B  WMMouseMove     hover := B (old hover leaves, B enters)
//   move              A        B             A  WMMouseMove     hover := B, so A leaves and B enters while held
//   press             none     B             B  WMMouseDown     capture := B; a second press of the same button
//                                                               on B within DoubleClickTime is WMMouseDblClk
//   release (last)    A        B             A  WMMouseUp       capture is released first; A raises OnClick only
//                                                               when the release point lies inside A
//   leaves window     none     -             -                  hover := none (leave)
//   leaves window     A        -             -                  hover stays until the next move says otherwise
//
// A press outside every control but inside the window lands on the frame.

namespace {
TMouseButton ToButton(TBackendButton b) { return b == bbLeft ? mbLeft : b == bbRight ? mbRight : mbMiddle; }
TShiftState ButtonBit(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }
TCursorShape ToShape(TCursor c)
{
    switch (c) {
    case crHandPoint: return csHand;
    case crIBeam: return csIBeam;
    case crSizeAll: return csSizeAll;
    default: return csArrow;
    }
}
}  // namespace

void TMouse::SetCapture(TControl* control)
{
    if (control == FCapture)
        return;
    FCapture = control;
    FBackend->SetCapture(control != nullptr);
}

void TMouse::SetHover(TControl* control)
{
    if (control == FHover)
        return;
    TControl* old = FHover;
    FHover = control;
    if (old)
        old->CMMouseLeave();
    // A leave handler may have freed the new control's form; hover is then cleared.
    if (FHover == control && control)
        control->CMMouseEnter();
}

void TMouse::UpdateCursor(TForm* form, TControl* control)
{
    TCursor cursor = crDefault;
    for (TControl* c = control; c && cursor == crDefault; c = c->Parent())
        cursor = c->Cursor();
    if (form->NativeWindow())
        FBackend->SetCursor(form->NativeWindow(), ToShape(cursor));
}

void TMouse::HandleEvent(TForm* form, const TBackendEvent& e)
{
    TPoint win{e.Pos.X - form->Left(), e.Pos.Y - form->Top()};
    TMouseButton button = ToButton(e.Button);
    auto shiftNow = [&] {
        TShiftState s = e.Shift;
        for (TMouseButton b : {mbLeft, mbRight, mbMiddle})
            if (FButtons & (1u << b))
                s |= ButtonBit(b);
        return s;
    };
    if (e.Kind == beMouseLeave) {
        if (!FCapture && !FFrameForm) {
            SetHover(nullptr);
            Application->HintMouseMessage(nullptr);
        }
        return;
    }
    if (FFrameForm) {
        TForm* frame = FFrameForm;
        if (e.Kind == beMouseMove)
            frame->NCMouseMove(e.Pos);
        else if (e.Kind == beMouseUp) {
            FButtons = 0;
            FFrameForm = nullptr;
            FBackend->SetCapture(false);
            frame->NCMouseUp({e.Pos.X - frame->Left(), e.Pos.Y - frame->Top()});
        }
        return;
    }
    TControl* hit = form->HitTest(win);
    SetHover(hit);
    switch (e.Kind) {
    case beMouseMove: {
        TControl* target = FCapture ? FCapture : hit;
        UpdateCursor(form, target);
        Application->HintMouseMessage(hit);
        if (target) {
            TPoint p = target->ScreenToClient(e.Pos);
            target->WMMouseMove(shiftNow(), p.X, p.Y);
        }
        break;
    }
    case beMouseDown: {
        Application->HintMouseMessage(nullptr);
        TControl* target = FCapture ? FCapture : hit;
        if (!target) {
            if (TRect{0, 0, form->Width(), form->Height()}.Contains(win) &&
                (!form->HasRegion() || RectsContain(form->RegionRects(), win))) {
                FFrameForm = form;
                FButtons |= 1u << button;
                FBackend->SetCapture(true);
                form->NCMouseDown(win, e.Pos);
            }
            return;
        }
        int64_t now = FBackend->Now();
        bool dbl = target == FLastDown && button == FLastButton && !FLastWasDouble &&
                   now - FLastDownTime <= DoubleClickTime && std::abs(e.Pos.X - FLastDownPos.X) <= 4 &&
                   std::abs(e.Pos.Y - FLastDownPos.Y) <= 4;
        FLastDown = target;
        FLastButton = button;
        FLastDownTime = now;
        FLastDownPos = e.Pos;
        FLastWasDouble = dbl;
        FButtons |= 1u << button;
        SetCapture(target);
        if (auto* w = dynamic_cast<TWinControl*>(target); w && w->TabStop() && w->CanFocus())
            w->SetFocus();
        if (!target->Enabled())
            return;
        TPoint p = target->ScreenToClient(e.Pos);
        if (dbl)
            target->WMMouseDblClk(button, shiftNow(), p.X, p.Y);
        else
            target->WMMouseDown(button, shiftNow(), p.X, p.Y);
        break;
    }
    case beMouseUp: {
        TControl* target = FCapture ? FCapture : hit;
        TShiftState shift = shiftNow();
        FButtons &= ~(1u << button);
        if (!FButtons)
            SetCapture(nullptr);
        if (target && target->Enabled()) {
            TPoint p = target->ScreenToClient(e.Pos);
            target->WMMouseUp(button, shift, p.X, p.Y);
        }
        break;
    }
    default:
        break;
    }
}

void TMouse::ControlDestroying(TControl* control)
{
    if (FCapture == control)
        SetCapture(nullptr);
    if (FHover == control)
        FHover = nullptr;
    if (FLastDown == control)
        FLastDown = nullptr;
    if (FFrameForm == control) {
        FFrameForm = nullptr;
        FBackend->SetCapture(false);
    }
    if (Application)
        Application->HintControlDestroying(control);
}

void TMouse::FormHidden(TForm* form)
{
    auto onForm = [form](TControl* c) { return c && c->ParentForm() == form; };
    if (onForm(FCapture)) {
        SetCapture(nullptr);
        FButtons = 0;
    }
    if (onForm(FHover))
        FHover = nullptr;
    if (FFrameForm == form) {
        FFrameForm = nullptr;
        FBackend->SetCapture(false);
    }
}

}  // namespace nuv
