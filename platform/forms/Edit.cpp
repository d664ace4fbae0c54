#include "platform/forms/Edit.h"

#include <algorithm>

#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharCount(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
    SetCursor(crIBeam);
}

void TEdit::SetText(const std::string& value)
{
    if (value == FText)
        return;
    FText = value;
    FCaret = FText.size();
    Changed();
}

void TEdit::SetSelStart(int value)
{
    size_t pos = static_cast<size_t>(std::clamp(value, 0, static_cast<int>(FText.size())));
    while (pos > 0 && pos < FText.size() && IsContinuation(FText[pos]))
        --pos;
    FCaret = pos;
    Invalidate();
}

void TEdit::Changed()
{
    Invalidate();
    FOnChange(this);
}

size_t TEdit::PrevChar(size_t pos) const
{
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && IsContinuation(FText[pos]))
        --pos;
    return pos;
}

size_t TEdit::NextChar(size_t pos) const
{
    if (pos >= FText.size())
        return FText.size();
    ++pos;
    while (pos < FText.size() && IsContinuation(FText[pos]))
        ++pos;
    return pos;
}

void TEdit::WMChar(const std::string& ch)
{
    std::string typed = ch;
    if (typed.size() == 1) {
        char key = typed[0];
        KeyPress(key);
        // Control characters type nothing; Backspace is handled as a key.
        if (static_cast<unsigned char>(key) < 32 || key == 127)
            return;
        typed[0] = key;
    }
    if (typed.empty() || (FMaxLength > 0 && CharCount(FText) >= static_cast<size_t>(FMaxLength)))
        return;
    FText = FText.substr(0, FCaret) + typed + FText.substr(FCaret);
    FCaret += typed.size();
    Changed();
}

void TEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    case VK_BACK:
        if (FCaret > 0) {
            size_t from = PrevChar(FCaret);
            FText.erase(from, FCaret - from);
            FCaret = from;
            Changed();
        }
        break;
    case VK_DELETE:
        if (FCaret < FText.size()) {
            FText.erase(FCaret, NextChar(FCaret) - FCaret);
            Changed();
        }
        break;
    case VK_LEFT: FCaret = PrevChar(FCaret); Invalidate(); break;
    case VK_RIGHT: FCaret = NextChar(FCaret); Invalidate(); break;
    case VK_HOME: FCaret = 0; Invalidate(); break;
    case VK_END: FCaret = FText.size(); Invalidate(); break;
    default: break;
    }
}

void TEdit::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // Sunken border.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnShadow);
    c->FillRect({0, 0, r.Right, 1});
    c->FillRect({0, 0, 1, r.Bottom});
    c->Brush()->SetColor(clBtnHighlight);
    c->FillRect({0, r.Bottom - 1, r.Right, r.Bottom});
    c->FillRect({r.Right - 1, 0, r.Right, r.Bottom});
    int h = c->TextHeight("Wg");
    int y = std::max((r.Height() - h) / 2, 1);
    // Scroll so the caret stays in view.
    int caretX = c->TextWidth(FText.substr(0, FCaret));
    int shiftX = std::max(0, caretX - (r.Width() - 6));
    c->Brush()->SetStyle(bsClear);
    TRect inner{2, 2, r.Right - 2, r.Bottom - 2};
    c->TextRect(inner, 3 - shiftX, y, FText);
    if (Focused()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Font()->Color());
        c->FillRect(TRect{3 + caretX - shiftX, y, 4 + caretX - shiftX, y + h}.Intersect(inner));
    }
}

}  // namespace nuv
