/*
 * Paints a rounded check box with its caption on the parent's colour and keeps its three states in
 * fields. Each setter stores its value and calls Invalidate, so the change shows at the next
 * Paint. Click goes through Toggle, which flips Checked through SetChecked and only then raises
 * OnChange.
 */
#include "controls/NuvToggle.h"

#include "controls/NuvKeySlot.h"

namespace nuv {

namespace {

// The key slots' colours: pale violet rim, yellow for the keyboard, the
// skin's azure pad for "on".
const TColor kBoxFrame = RGB(214, 184, 236);
const TColor kBoxOff = RGB(40, 16, 70);
const TColor kBoxOn = RGB(64, 150, 250);
const TColor kCheck = RGB(255, 255, 255);
const TColor kSelectedFrame = RGB(255, 214, 64);
constexpr int kBox = 14;
constexpr int kBoxLeft = 4;
constexpr int kCaptionGap = 7;

}  // namespace

TNuvToggle::TNuvToggle(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // The default size is 160 by 20. With a 14-pixel box, Paint puts the box top at (20 - 14) / 2
    // = 3.
    SetBounds(0, 0, 160, 20);
    SetParentColor(true);
}

void TNuvToggle::SetCaption(const std::string& value)
{
    FCaption = value;
    Invalidate();
}

void TNuvToggle::SetChecked(bool value)
{
    FChecked = value;
    Invalidate();
}

void TNuvToggle::SetSelected(bool value)
{
    FSelected = value;
    Invalidate();
}

void TNuvToggle::Toggle()
{
    SetChecked(!FChecked);
    FOnChange(this);
}

void TNuvToggle::Click()
{
    // Toggling first means OnClick handlers already see the new Checked value.
    Toggle();
    TGraphicControl::Click();
}

void TNuvToggle::Paint()
{
    TCanvas* c = Canvas();
    const TRect own = ClientRect();
    const TRect box = Bounds(kBoxLeft, (own.Height() - kBox) / 2, kBox, kBox);
    FillRoundRect(c, box, 3, FChecked ? kBoxOn : kBoxOff);
    FrameRoundRect(c, box, 3, kBoxFrame);
    if (FChecked) {
        c->Pen()->SetColor(kCheck);
        c->Pen()->SetWidth(2);
        c->MoveTo(box.Left + 3, box.Top + 7);
        c->LineTo(box.Left + 6, box.Top + 10);
        c->LineTo(box.Left + 11, box.Top + 4);
        c->Pen()->SetWidth(1);
    }
    if (FSelected) {
        FrameRoundRect(c, own, 4, kSelectedFrame);
        // A second frame one pixel inside makes the selection outline two pixels wide.
        FrameRoundRect(c, {own.Left + 1, own.Top + 1, own.Right - 1, own.Bottom - 1}, 3, kSelectedFrame);
    }
    c->Brush()->SetStyle(bsClear);
    c->TextOut(box.Right + kCaptionGap, (own.Height() - c->TextHeight(FCaption)) / 2, FCaption);
}

}  // namespace nuv
