#include "platform/forms/HintWindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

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

namespace {

const int kMarginX = 8;  // the frame and the room on both sides of the text
const int kMarginY = 4;

// The ends of text's first characters, at most limit of them.
std::vector<size_t> CharacterEnds(const std::string& text, size_t limit)
{
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size() && ends.size() < limit;) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ends.push_back(i);
    }
    return ends;
}

}  // namespace

// No wider than width: the longest start of the text that fits, with an
// ellipsis. A character is at least a pixel wide, so no more than width
// characters are ever measured, however long the text.
std::string THintWindow::FitText(TCanvas* canvas, const std::string& text, int width)
{
    const size_t most = static_cast<size_t>(std::max(width, 0));
    std::vector<size_t> ends = CharacterEnds(text, most + 1);
    if (ends.size() <= most && canvas->TextWidth(text) <= width)
        return text;
    const std::string ellipsis = "\u2026";
    size_t fits = 0;  // how many characters fit before the ellipsis
    size_t low = 1, high = std::min(ends.size(), most);
    while (low <= high) {
        size_t mid = (low + high) / 2;
        if (canvas->TextWidth(text.substr(0, ends[mid - 1]) + ellipsis) <= width) {
            fits = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return (fits ? text.substr(0, ends[fits - 1]) : std::string()) + ellipsis;
}

void THintWindow::ActivateHint(TPoint at, const std::string& text)
{
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Font());
    TPoint screen = Application ? Application->Backend()->ScreenSize() : TPoint{INT32_MAX / 2, INT32_MAX / 2};
    FText = FitText(measure.Canvas(), text, screen.X - kMarginX);
    int w = measure.Canvas()->TextWidth(FText) + kMarginX;
    int h = measure.Canvas()->TextHeight(FText) + kMarginY;
    // Keep the hint on the screen.
    at.X = std::clamp(at.X, 0, std::max(screen.X - w, 0));
    at.Y = std::clamp(at.Y, 0, std::max(screen.Y - h, 0));
    SetBounds(at.X, at.Y, w, h);
    Invalidate();
    Show();
}

void THintWindow::NativeWindowCreated()
{
    if (Application)
        Application->Backend()->SetHintOwner(NativeWindow(), FOwnerWindow);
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
