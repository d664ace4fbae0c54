#include "platform/forms/Label.h"

#include "platform/graphics/Bitmap.h"

namespace nuv {

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TCustomLabel::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool value)
{
    FTransparent = value;
    Invalidate();
}

void TCustomLabel::FontChanged()
{
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize || IsLoading())
        return;
    TBitmap measure(1, 1);
    TCanvas* c = measure.Canvas();
    c->Font()->Assign(Font());
    SetBounds(Left(), Top(), c->TextWidth(FCaption), c->TextHeight(FCaption.empty() ? "0" : FCaption));
}

void TCustomLabel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (!FTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    c->Brush()->SetStyle(bsClear);
    int w = c->TextWidth(FCaption);
    int x = FAlignment == taCenter ? (r.Width() - w) / 2 : FAlignment == taRightJustify ? r.Width() - w : 0;
    c->TextRect(r, x, 0, FCaption);
}

}  // namespace nuv
