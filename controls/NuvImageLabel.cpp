#include "controls/NuvImageLabel.h"

namespace nuv {

TNuvImageLabel::TNuvImageLabel(TComponent* AOwner) : TCustomLabel(AOwner)
{
    SetParentColor(true);
    SetAutoSize(false);
    // The parent's picture shows between and around the glyphs.
    SetTransparent(true);
}

TNuvImageLabel::~TNuvImageLabel() = default;

void TNuvImageLabel::SetFontImages(TImageList* value)
{
    if (FFontImages && FFontImages != value)
        RemoveFreeNotification(FFontImages);
    FFontImages = value;
    FreeNotification(value);
    Invalidate();
}

void TNuvImageLabel::SetImageCharSet(const std::string& value)
{
    FImageCharSet = value;
    Invalidate();
}

void TNuvImageLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomLabel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFontImages)
        FFontImages = nullptr;
}

void TNuvImageLabel::Paint()
{
    if (!FFontImages || FImageCharSet.empty())
        return;
    TCanvas* canvas = Canvas();
    const std::string& caption = Caption();
    const int cell = FFontImages->Width();
    for (size_t i = 0; i < caption.size(); ++i) {
        int x = int(i) * cell;
        if (x >= Width())
            break;  // the rest lies past the right edge
        size_t p = FImageCharSet.find(caption[i]);
        // A glyph index past the list's end draws nothing, like a missing glyph.
        if (p != std::string::npos)
            FFontImages->Draw(canvas, x, 0, int(p), true);
    }
    if (IsDesigning()) {
        canvas->Pen()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, Width(), Height());
    }
}

}  // namespace nuv
