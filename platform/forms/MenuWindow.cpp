/*
 * Draws and drives a popup menu's window. Layout turns the visible items of the menu's root into
 * stacked lines, sizes the window to the widest caption and shortcut, and shapes it with a rounded
 * region and a precomputed border ring. Open places the window on the screen, tells the routing
 * and grabs the pointer. MenuMouse and MenuKeyDown then move the selection, and Close records the
 * chosen item, releases the grab and tells the routing.
 */
#include "platform/forms/MenuWindow.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/Application.h"
#include "platform/forms/MenuRouting.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/PopupMenu.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {

constexpr int kBorder = 1;

TBackend* Backend() { return Application ? Application->Backend() : nullptr; }

// Separators are a third of a line high, at least 3 pixels: 20 gives 6, 6 gives 3.
int SeparatorHeight(int itemHeight) { return std::max(itemHeight / 3, 3); }

// The rectangles of a one-pixel line along a rounded rectangle's edge.
std::vector<TRect> EdgeRects(int width, int height, int radius)
{
    HRGN outer = CreateRoundRectRgn(0, 0, width, height, 2 * radius, 2 * radius);
    const int innerRadius = std::max(radius - kBorder, 0);
    HRGN inner = CreateRoundRectRgn(kBorder, kBorder, width - kBorder, height - kBorder, 2 * innerRadius,
                                    2 * innerRadius);
    // Outer minus inner leaves only the ring between the two rounded edges; Paint fills its
    // rectangles last.
    CombineRgn(outer, outer, inner, RGN_DIFF);
    std::vector<TRect> rects = GetRgnRects(outer);
    DeleteObject(inner);
    DeleteObject(outer);
    return rects;
}

// A tick two strokes wide, centred on (cx, cy), sized for the line.
void DrawCheck(TCanvas* c, int cx, int cy, int lineHeight, TColor color)
{
    // For example, a 22-pixel line gives legs of 3 and 6 pixels and a stroke 2 pixels thick.
    const int shortLeg = std::max(lineHeight / 7, 2);
    const int longLeg = 2 * shortLeg;
    const int thick = std::max(lineHeight / 11, 2);
    const int left = cx - (shortLeg + longLeg) / 2;
    const int bottom = cy + longLeg / 2 - thick / 2;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    // One column per x: the stroke steps down along the short leg, then up along the long one,
    // each step a slice thick pixels tall.
    for (int i = 0; i <= shortLeg + longLeg; ++i) {
        int y = i <= shortLeg ? bottom - shortLeg + i : bottom - (i - shortLeg);
        c->FillRect(Bounds(left + i, y, 1, thick));
    }
}

}  // namespace

TMenuWindow::TMenuWindow(TPopupMenu* menu) : TForm(nullptr), FMenu(menu)
{
    FActivateOnShow = false;
    SetBorderStyle(bsNone);
}

// The gap from the window edge to the lines grows with the corner radius: radius 10 gives 6, no
// radius gives 3.
int TMenuWindow::Inset() const { return kBorder + std::max(2, FMenu->CornerRadius() / 2); }

void TMenuWindow::Layout()
{
    // An item height under 4 is raised to 4, and a negative padding is taken as 0.
    const int itemHeight = std::max(FMenu->ItemHeight(), 4);
    const int padding = std::max(FMenu->Padding(), 0);
    const int inset = Inset();
    Font()->Assign(FMenu->Font());
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(FMenu->Font());
    int captions = 0;
    int keys = 0;
    FLines.clear();
    int top = inset;
    TMenuItem* root = FMenu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        // Hidden items get no line, so line indices need not match item indices.
        if (!item->Visible())
            continue;
        int height = item->IsSeparator() ? SeparatorHeight(itemHeight) : itemHeight;
        FLines.push_back({item, top, height});
        top += height;
        if (item->IsSeparator())
            continue;
        captions = std::max(captions, measure.Canvas()->TextWidth(item->Caption()));
        if (item->ShortCut())
            keys = std::max(keys, measure.Canvas()->TextWidth(item->ShortCutText()));
    }
    // The check column is a square as high as a line; the caption follows it.
    FCaptionLeft = inset + itemHeight;
    // Example: inset 3, item height 20, captions 80, keys 40 and padding 4 give 23+80+56+3 = 162;
    // without keys, 23+80+8+3 = 114.
    int width = FCaptionLeft + captions + (keys ? 3 * padding + keys + padding : 2 * padding) + inset;
    width = std::max(width, 4 * itemHeight);
    int height = top + inset;
    SetBounds(Left(), Top(), width, height);
    const int radius = std::clamp(FMenu->CornerRadius(), 0, std::min(width, height) / 2);
    FBorder = EdgeRects(width, height, radius);
    SetWindowRegion(radius > 0 ? CreateRoundRectRgn(0, 0, width, height, 2 * radius, 2 * radius) : nullptr, true);
    Invalidate();
}

bool TMenuWindow::Open(TPoint at, TNativeWindow owner)
{
    if (FOpen || !Application)
        return false;
    FOwnerWindow = owner;
    Layout();
    if (FLines.empty())
        return false;
    TPoint screen = Backend()->ScreenSize();
    // Flips to the other side of the point when it would run off the right or bottom, then clamps:
    // at x 1800 with width 200 on a 1920 screen, it opens at 1600.
    int x = at.X + Width() > screen.X ? at.X - Width() : at.X;
    int y = at.Y + Height() > screen.Y ? at.Y - Height() : at.Y;
    x = std::clamp(x, 0, std::max(screen.X - Width(), 0));
    y = std::clamp(y, 0, std::max(screen.Y - Height(), 0));
    SetBounds(x, y, Width(), Height());
    FSelected = -1;
    SetChosen(nullptr);
    // Where the cursor was at opening, so MenuMouse can tell a release on the spot from one after
    // a move.
    FOpenedAt = Backend()->CursorPos();
    FMoved = false;
    FPressedInside = false;
    FOpen = true;
    // Routing starts before Show and the grab; the catch below undoes it through Close if either
    // throws.
    Application->MenuRouting()->MenuOpened(this, owner);
    try {
        Show();
        if (NativeWindow())
            Backend()->GrabPointer(NativeWindow());
    } catch (...) {
        // The input goes back to the windows.
        Close(nullptr);
        throw;
    }
    // Another program holds the pointer: a press elsewhere would never
    // reach the menu, which would keep the keys with no way out.
    if (!Backend()->HoldsPointer(NativeWindow())) {
        Close(nullptr);
        return false;
    }
    return true;
}

void TMenuWindow::Close(TMenuItem* chosen)
{
    if (!FOpen)
        return;
    // Cleared first, so a nested Close from the calls below returns at once.
    FOpen = false;
    SetChosen(chosen);
    if (NativeWindow())
        Backend()->GrabPointer(0);
    if (Application)
        Application->MenuRouting()->MenuClosed(this);
    Hide();
}

void TMenuWindow::SetChosen(TMenuItem* item)
{
    FChosen = item;
    // An item freed before its OnClick runs is no longer chosen.
    if (item)
        FreeNotification(item);
}

void TMenuWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FChosen)
        FChosen = nullptr;
}

void TMenuWindow::Relayout()
{
    // The selected item is kept rather than its index: after Layout the item may sit on another
    // line, or be gone or unselectable, which leaves nothing selected.
    TMenuItem* selected = FSelected >= 0 ? Line(FSelected) : nullptr;
    Layout();
    FSelected = -1;
    for (int i = 0; i < LineCount(); ++i)
        if (Line(i) == selected && selected->Selectable())
            FSelected = i;
    // Still on the screen when it grew.
    TPoint screen = Backend() ? Backend()->ScreenSize() : TPoint{Width(), Height()};
    // With no backend, the screen is taken as the window's own size, which moves the window to
    // 0,0.
    SetBounds(std::clamp(Left(), 0, std::max(screen.X - Width(), 0)),
              std::clamp(Top(), 0, std::max(screen.Y - Height(), 0)), Width(), Height());
    // A change that hid every item closes the open menu.
    if (FOpen && FLines.empty())
        Close(nullptr);
}

TRect TMenuWindow::LineRect(int index) const
{
    const TLine& line = FLines.at(static_cast<size_t>(index));
    return {Inset(), line.Top, Width() - Inset(), line.Top + line.Height};
}

int TMenuWindow::LineAt(TPoint p) const
{
    // Points beyond the sides hit no line, but the side insets count as part of a line; the top
    // and bottom insets lie in no line.
    if (p.X < 0 || p.X >= Width())
        return -1;
    for (int i = 0; i < LineCount(); ++i)
        if (const TLine& line = FLines[static_cast<size_t>(i)]; p.Y >= line.Top && p.Y < line.Top + line.Height)
            return i;
    return -1;
}

void TMenuWindow::Select(int index)
{
    if (index < -1 || index >= LineCount())
        index = -1;
    if (index == FSelected)
        return;
    if (FSelected >= 0)
        InvalidateRect(LineRect(FSelected));
    FSelected = index;
    if (FSelected >= 0)
        InvalidateRect(LineRect(FSelected));
}

void TMenuWindow::Step(int step)
{
    const int n = LineCount();
    int from = FSelected >= 0 ? FSelected : step > 0 ? -1 : n;
    for (int k = 1; k <= n; ++k) {
        // Wraps both ways: with 5 lines, stepping -1 from 0 gives 4. With no lines the loop never
        // runs, and if no line is selectable the selection stays.
        int i = ((from + step * k) % n + n) % n;
        if (Line(i)->Selectable()) {
            Select(i);
            return;
        }
    }
}

void TMenuWindow::MenuKeyDown(int key, TShiftState)
{
    switch (key) {
    case VK_UP:
        Step(-1);
        break;
    case VK_DOWN:
        Step(1);
        break;
    case VK_HOME:
        // Home clears the selection so that Step picks the first selectable line; End does the
        // same from the bottom.
        Select(-1);
        Step(1);
        break;
    case VK_END:
        Select(-1);
        Step(-1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        // Enter and Space choose only a selectable line; otherwise the menu stays open.
        if (FSelected >= 0 && Line(FSelected)->Selectable())
            Close(Line(FSelected));
        break;
    case VK_ESCAPE:
        Close(nullptr);
        break;
    default:
        break;
    }
}

void TMenuWindow::MenuMouse(const TBackendEvent& e)
{
    if (e.Kind == beMouseLeave)
        return;
    // Once the pointer strays more than kReleaseSlop from where the menu opened, a release on an
    // item counts as a choice.
    if (std::abs(e.Pos.X - FOpenedAt.X) > kReleaseSlop || std::abs(e.Pos.Y - FOpenedAt.Y) > kReleaseSlop)
        FMoved = true;
    const TPoint p{e.Pos.X - Left(), e.Pos.Y - Top()};
    const bool inside = HitTest(p) != nullptr;
    const int line = inside ? LineAt(p) : -1;
    const bool choosable = line >= 0 && Line(line)->Selectable();
    switch (e.Kind) {
    case beMouseMove:
        Select(choosable ? line : -1);
        break;
    case beMouseDown:
        // A press outside closes the menu with no choice; the routing then drops that press's
        // release.
        if (!inside) {
            Close(nullptr);
            return;
        }
        FPressedInside = true;
        Select(choosable ? line : -1);
        break;
    case beMouseUp:
        // A release chooses only after a press inside or a move away, so a release with neither
        // picks nothing.
        if (choosable && (FPressedInside || FMoved))
            Close(Line(line));
        break;
    default:
        break;
    }
}

void TMenuWindow::NativeWindowCreated() { Backend()->SetPopup(NativeWindow(), FOwnerWindow); }

void TMenuWindow::ReleaseDecoded() { FMenu->Background()->ReleaseDecoded(); }

void TMenuWindow::Paint()
{
    TCanvas* c = Canvas();
    const int w = Width();
    const int h = Height();
    const int inset = Inset();
    const int padding = std::max(FMenu->Padding(), 0);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FMenu->Color());
    c->FillRect({0, 0, w, h});
    TPicture* picture = FMenu->Background();
    if (!picture->Empty() && picture->Graphic())
        for (int y = 0; y < h; y += picture->Height())
            for (int x = 0; x < w; x += picture->Width())
                c->Draw(x, y, picture->Graphic());
    for (int i = 0; i < LineCount(); ++i) {
        const TLine& line = FLines[static_cast<size_t>(i)];
        TMenuItem* item = line.Item;
        TRect r = LineRect(i);
        // Lines outside the canvas clip are skipped, so only the lines Select invalidated are
        // redrawn.
        if (!c->ClipRect().Intersect(r).IsEmpty()) {
            if (item->IsSeparator()) {
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor(FMenu->SeparatorColor());
                // A one-pixel rule across the middle of the line, inset at each end by half the
                // padding.
                c->FillRect(Bounds(r.Left + padding / 2, r.Top + line.Height / 2, r.Width() - padding, 1));
                continue;
            }
            const bool selected = i == FSelected;
            if (selected) {
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor(FMenu->HighlightColor());
                c->FillRect(r);
            }
            TColor ink = !item->Enabled() ? FMenu->DisabledTextColor()
                         : selected       ? FMenu->HighlightTextColor()
                                          : FMenu->TextColor();
            if (item->Checked())
                DrawCheck(c, (r.Left + FCaptionLeft) / 2, r.Top + line.Height / 2, line.Height, ink);
            c->Brush()->SetStyle(bsClear);
            c->Font()->SetColor(ink);
            const int textTop = r.Top + (line.Height - c->TextHeight(item->Caption())) / 2;
            c->TextOut(FCaptionLeft, textTop, item->Caption());
            if (item->ShortCut()) {
                std::string key = item->ShortCutText();
                // The shortcut takes its own colour only on an enabled, unselected line; otherwise
                // it matches the caption.
                c->Font()->SetColor(item->Enabled() && !selected ? FMenu->ShortCutColor() : ink);
                c->TextOut(w - inset - padding - c->TextWidth(key), textTop, key);
            }
        }
    }
    // The border is filled last, so the background and the highlight never cover it.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FMenu->BorderColor());
    for (const TRect& r : FBorder)
        c->FillRect(r);
}

}  // namespace nuv
