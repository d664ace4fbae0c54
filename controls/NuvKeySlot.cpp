/*
 * Draws one key-table slot. Paint picks a frame colour from the waiting, selected and key flags.
 * It fills and frames a rounded box built row by row from RoundInset spans. It then centres either
 * the waiting text, the key's caption, or the lost key struck through beside a note. Each setter
 * stores its value and invalidates.
 */
#include "controls/NuvKeySlot.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/KeyNames.h"

namespace nuv {

namespace {

// Pale violet and warm yellow, the skin's rim and its lit pads.
const TColor kFrame = RGB(214, 184, 236);
const TColor kEmptyFrame = RGB(120, 92, 156);
const TColor kSelectedFrame = RGB(255, 214, 64);
const TColor kWaitingFill = RGB(255, 230, 120);
const TColor kWaitingInk = RGB(64, 16, 88);
const TColor kLostInk = RGB(150, 128, 172);
const TColor kLostNoteInk = RGB(255, 156, 96);
constexpr int kRadius = 4;
constexpr int kNoteGap = 5;
const char* const kLostNote = "moved";

// How far row y of a rounded box height rows high starts in from the box's
// side: the corner's quarter circle, rounded to whole pixels.
int RoundInset(int y, int height, int radius)
{
    // fromEdge is the row's distance from the nearer of top and bottom; rows at least radius away
    // are straight sides. With radius 4, rows 0 to 3 give dy 3.5, 2.5, 1.5, 0.5 and insets 2, 1,
    // 0, 0.
    int fromEdge = std::min(y, height - 1 - y);
    if (fromEdge >= radius)
        return 0;
    float dy = float(radius) - float(fromEdge) - 0.5f;
    return int(std::lround(float(radius) - std::sqrt(float(radius * radius) - dy * dy)));
}

void Span(TCanvas* canvas, int left, int right, int y)
{
    // A span whose right end is not past its left is skipped, as when a box is narrower than twice
    // a row's inset.
    if (right > left)
        canvas->FillRect({left, y, right, y + 1});
}

void CentredText(TCanvas* canvas, const TRect& box, int y, const std::string& text, TColor ink)
{
    canvas->Font()->SetColor(ink);
    // Text wider than the box gets a negative offset and starts left of the box.
    canvas->TextOut(box.Left + (box.Width() - canvas->TextWidth(text)) / 2, y, text);
}

}  // namespace

std::string KeyCaption(int key)
{
    std::string name = KeyDisplayName(key);
    // A key with no display name is shown as "Key " plus its number.
    return name.empty() ? "Key " + std::to_string(key) : name;
}

void FillRoundRect(TCanvas* canvas, const TRect& r, int radius, TColor colour)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colour);
    for (int y = 0; y < r.Height(); ++y) {
        int inset = RoundInset(y, r.Height(), radius);
        Span(canvas, r.Left + inset, r.Right - inset, r.Top + y);
    }
}

// Each row draws from its own inset up to its neighbours' wider one, so the
// corners join without gaps.
void FrameRoundRect(TCanvas* canvas, const TRect& r, int radius, TColor colour)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colour);
    const int h = r.Height();
    for (int y = 0; y < h; ++y) {
        int inset = RoundInset(y, h, radius);
        if (y == 0 || y == h - 1) {
            Span(canvas, r.Left + inset, r.Right - inset, r.Top + y);
            continue;
        }
        // reach is at least one pixel, and out to the wider inset of the neighbour rows. With
        // insets 2, 1, 0, row 1 gets reach 2 and draws one pixel each side.
        int reach = std::max({inset + 1, RoundInset(y - 1, h, radius), RoundInset(y + 1, h, radius)});
        Span(canvas, r.Left + inset, r.Left + reach, r.Top + y);
        Span(canvas, r.Right - reach, r.Right - inset, r.Top + y);
    }
}

TNuvKeySlot::TNuvKeySlot(TComponent* AOwner) : TGraphicControl(AOwner), FCaptionOf(KeyCaption)
{
    // Default size is 86 by 20 pixels.
    SetBounds(0, 0, 86, 20);
    SetParentColor(true);
}

void TNuvKeySlot::SetKey(int value)
{
    FKey = value;
    // A zero key keeps LostKey, and Paint shows the lost look only when no key is held.
    if (value)
        FLostKey = 0;
    Invalidate();
}

void TNuvKeySlot::SetLostKey(int value)
{
    FLostKey = value;
    Invalidate();
}

void TNuvKeySlot::SetSelected(bool value)
{
    FSelected = value;
    Invalidate();
}

void TNuvKeySlot::SetWaiting(bool value)
{
    FWaiting = value;
    Invalidate();
}

void TNuvKeySlot::Paint()
{
    TCanvas* c = Canvas();
    const TRect box = ClientRect();
    // The fill goes first so the frame lies on top of it.
    if (FWaiting)
        FillRoundRect(c, box, kRadius, kWaitingFill);
    // Selected or waiting overrides the key's own frame colour.
    const TColor frame = FSelected || FWaiting ? kSelectedFrame : (FKey ? kFrame : kEmptyFrame);
    FrameRoundRect(c, box, kRadius, frame);
    if (FSelected)
        FrameRoundRect(c, {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}, kRadius - 1, frame);

    // A clear brush keeps text from painting its background over the fill.
    c->Brush()->SetStyle(bsClear);
    const int textHeight = c->TextHeight("0");
    const int y = (box.Height() - textHeight) / 2;
    if (FWaiting) {
        CentredText(c, box, y, FWaitingText, kWaitingInk);
    } else if (FKey) {
        CentredText(c, box, y, FCaptionOf(FKey), Font()->Color());
    } else if (FLostKey) {
        const std::string name = FCaptionOf(FLostKey);
        const int nameWidth = c->TextWidth(name);
        // Centres name, gap and note together as one run of text.
        int x = (box.Width() - nameWidth - kNoteGap - c->TextWidth(kLostNote)) / 2;
        c->Font()->SetColor(kLostInk);
        c->TextOut(x, y, name);
        // Struck through a little below the middle of the letters, where
        // lower-case and capitals both have ink.
        const int strike = y + textHeight * 11 / 20;
        c->Pen()->SetColor(kLostInk);
        c->MoveTo(x - 1, strike);
        c->LineTo(x + nameWidth + 1, strike);
        c->Font()->SetColor(kLostNoteInk);
        c->TextOut(x + nameWidth + kNoteGap, y, kLostNote);
    }
}

}  // namespace nuv
