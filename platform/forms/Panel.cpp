/*
 * Stores the panel's caption, bevel and alignment, each setter forcing a repaint, and paints edges
 * and caption directly on the control's canvas.
 */
#include "platform/forms/Panel.h"

namespace nuv {

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

void TCustomPanel::SetCaption(const std::string& value)
{
    FCaption = value;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // A raised bevel lights the top and left edges and shades the bottom and right, and a lowered
    // one swaps the colours; bvNone and bvSpace draw no edge.
    if (FBevelOuter == bvRaised || FBevelOuter == bvLowered) {
        bool raised = FBevelOuter == bvRaised;
        c->Brush()->SetColor(raised ? clBtnHighlight : clBtnShadow);
        c->FillRect({r.Left, r.Top, r.Right, r.Top + 1});
        c->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
        c->Brush()->SetColor(raised ? clBtnShadow : clBtnHighlight);
        c->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        c->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    }
    if (FCaption.empty())
        return;
    c->Brush()->SetStyle(bsClear);
    int w = c->TextWidth(FCaption);
    // With a 185-pixel client and 45-pixel text, centred x is (185-45)/2 = 70, right-justified
    // 185-45-2 = 138, left 2.
    int x = FAlignment == taCenter ? (r.Width() - w) / 2 : FAlignment == taRightJustify ? r.Width() - w - 2 : 2;
    c->TextOut(x, (r.Height() - c->TextHeight(FCaption)) / 2, FCaption);
}

}  // namespace nuv
