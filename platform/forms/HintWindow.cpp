#include "platform/forms/HintWindow.h"

#include <algorithm>

#include "platform/forms/Application.h"
#include "platform/graphics/Bitmap.h"

namespace nuv {

THintWindow::THintWindow(TComponent* AOwner) : TForm(AOwner)
{
    FActivateOnShow = false;
    SetBorderStyle(bsNone);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::ActivateHint(TPoint at, const std::string& text)
{
    FText = text;
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Font());
    int w = measure.Canvas()->TextWidth(text) + 8;
    int h = measure.Canvas()->TextHeight(text) + 4;
    TPoint screen = Application ? Application->Backend()->ScreenSize() : TPoint{w, h};
    // Keep the hint on the screen.
    at.X = std::clamp(at.X, 0, std::max(screen.X - w, 0));
    at.Y = std::clamp(at.Y, 0, std::max(screen.Y - h, 0));
    SetBounds(at.X, at.Y, w, h);
    Invalidate();
    Show();
}

void THintWindow::Paint()
{
    TCanvas* c = Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(Color());
    c->Rectangle(ClientRect());
    c->Brush()->SetStyle(bsClear);
    c->TextOut(4, 2, FText);
}

}  // namespace nuv
