/*
 * Draws a bordered list of strings, one per ItemHeight-pixel row, and repaints whenever the items
 * change.
 */
#include "platform/forms/ListBox.h"

namespace nuv {

TListBox::TListBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    FItems.OnChange = [this] { Invalidate(); };
}

void TListBox::SetItemHeight(int value)
{
    if (value > 0)
        FItemHeight = value;
    Invalidate();
}

void TListBox::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Pen()->SetColor(clBtnShadow);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
    // Rows stop once a row's top reaches the bottom: with height 97 and item height 13, rows 0 to
    // 7 are drawn.
    for (int i = 0; i < FItems.Count() && 1 + i * FItemHeight < r.Bottom; ++i)
        c->TextRect({1, 1, r.Right - 1, r.Bottom - 1}, 2, 1 + i * FItemHeight, FItems[i]);
}

}  // namespace nuv
