/*
 * Paints a caption on the parent in the control's font, aligned left, centre or right, over a
 * background fill unless the label is transparent. With AutoSize on, caption and font changes
 * resize the control to the text as measured on a one-pixel bitmap.
 */
#include "platform/forms/Label.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/TextLayout.h"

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
    // Nothing is measured while loading or with AutoSize off; the bounds stay as set.
    if (!FAutoSize || IsLoading())
        return;
    TBitmap measure(1, 1);
    TCanvas* c = measure.Canvas();
    c->Font()->Assign(Font());
    // An empty caption is measured as "0" for its height, so the label keeps one line's height
    // while its width is 0.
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
    // Measured and drawn from one layout: a name in another script is
    // shaped once a paint.
    const TTextLayout layout(*c->Font(), FCaption);
    int w = layout.Width();
    // Example: a 100-pixel label with 40-pixel text starts at 30 when centred and 60 when
    // right-justified; text wider than the label gets a negative x.
    int x = FAlignment == taCenter ? (r.Width() - w) / 2 : FAlignment == taRightJustify ? r.Width() - w : 0;
    c->TextRect(r, x, 0, layout);
}

}  // namespace nuv
