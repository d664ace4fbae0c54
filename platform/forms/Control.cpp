/*
 * Keeps each control's place in its parent's child list and its inherited color, font and hint
 * settings, and turns raw mouse messages into clicks, double clicks and context-menu requests.
 * Each change to geometry, visibility, parent or z-order goes through Invalidate, which asks the
 * form at the top of the parent chain to repaint the control's window rectangle. Window
 * coordinates are found by walking up the parents and adding their offsets. VisibleArea clips that
 * rectangle by each ancestor's client area and region, and cuts away the windowed siblings that
 * lie above it. A right click is posted to the application's menu routing, which later calls
 * WMContextMenu.
 */
#include "platform/forms/Control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/Application.h"
#include "platform/forms/MenuRouting.h"
#include "platform/forms/Form.h"
#include "platform/forms/PopupMenu.h"

namespace nuv {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    // A font change made from outside ends inheritance. ParentFontChanged raises FUpdatingFont
    // while it copies the parent's font, so that copy keeps ParentFont true. FontChanged runs
    // either way.
    FFont.OnChange = [this] {
        if (!FUpdatingFont)
            FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // Runs while the parent chain still leads to the form, before SetParent(nullptr) repaints the
    // old area and unlinks the control.
    if (TForm* form = ParentForm())
        form->ControlDestroying(this);
    SetParent(nullptr);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // Invalidating both before and after the change repaints the old place and the new one. For
    // example, moving a 10x10 control from (0,0) to (20,0) marks both squares.
    Invalidate();
    bool moved = left != FLeft || top != FTop;
    FLeft = left;
    FTop = top;
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    Invalidate();
    // Only a change of position raises WMMove; a resize alone does not.
    if (moved)
        WMMove();
}

void TControl::SetParent(TWinControl* value)
{
    if (value == FParent)
        return;
    // The old area is invalidated while FParent is still set, because Invalidate needs the form to
    // reach it.
    if (FParent) {
        Invalidate();
        if (TForm* form = ParentForm())
            form->ControlDestroying(this);
        auto& list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = value;
    if (FParent) {
        // Appending puts the control last in the list, the top of its parent's z-order.
        FParent->FControls.push_back(this);
        if (FParentColor)
            FColor = FParent->Color();
        if (FParentFont)
            ParentFontChanged();
        Invalidate();
    }
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.push_back(this);
    Invalidate();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.insert(list.begin(), this);
    Invalidate();
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    // Invalidate does nothing for a hidden control, so hiding marks the area before the flag drops
    // and showing marks it after the flag rises.
    if (!value)
        Invalidate();
    FVisible = value;
    if (value)
        Invalidate();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Invalidate();
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible)
            return false;
        // The top of the chain must be a form. A visible tree that is not parented to a form is
        // never showing.
        if (!c->FParent)
            return dynamic_cast<const TForm*>(c) != nullptr;
    }
    return false;
}

void TControl::SetShowHint(bool value)
{
    FShowHint = value;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool value) { FParentShowHint = value; }

bool TControl::EffectiveShowHint() const
{
    const TControl* c = this;
    // The walk stops at the first control that does not inherit, or at the root, and uses its
    // ShowHint.
    while (c->FParentShowHint && c->FParent)
        c = c->FParent;
    return c->FShowHint;
}

void TControl::SetColor(TColor value)
{
    // ParentColor is cleared even when the value is unchanged. Direct children that inherit then
    // copy the new color.
    FParentColor = false;
    if (value == FColor)
        return;
    FColor = value;
    Invalidate();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->FControls)
            child->ParentColorChanged();
}

void TControl::SetParentColor(bool value)
{
    FParentColor = value;
    if (value && FParent)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent)
        return;
    FColor = FParent->Color();
    Invalidate();
}

void TControl::SetParentFont(bool value)
{
    FParentFont = value;
    if (value && FParent)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    FUpdatingFont = true;
    FFont.Assign(FParent->Font());
    FUpdatingFont = false;
}

TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TPoint TControl::WindowOrigin() const
{
    // A form's origin is its client offset inside the frame. For example, with a client offset of
    // (4,24), a panel at (10,5) and a button at (3,2) inside it, the button's origin is (17,31).
    if (!FParent)
        return dynamic_cast<const TForm*>(this) ? static_cast<const TForm*>(this)->ClientOffset() : TPoint{};
    TPoint p = FParent->WindowOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TRect TControl::WindowRect() const
{
    if (!FParent)
        return {0, 0, FWidth, FHeight};
    TPoint p = WindowOrigin();
    return Bounds(p.X, p.Y, FWidth, FHeight);
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    TPoint o = WindowOrigin();
    TForm* form = ParentForm();
    // Adds the form window's screen position to the window origin; a control without a form gets
    // none.
    TPoint w = form ? TPoint{form->Left(), form->Top()} : TPoint{};
    return {p.X + o.X + w.X, p.Y + o.Y + w.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    // Subtracts the screen position of client point (0,0), so ScreenToClient undoes
    // ClientToScreen.
    TPoint zero = ClientToScreen({0, 0});
    return {p.X - zero.X, p.Y - zero.Y};
}

TRectList TControl::VisibleArea() const
{
    TRect own = WindowRect();
    TRectList area{own};
    auto clipToRegion = [&area](const TWinControl* w, TPoint at) {
        if (w->HasRegion())
            area = IntersectRects(area, OffsetRects(w->RegionRects(), at.X, at.Y));
    };
    auto cutWindowed = [&area](const TWinControl* parent, size_t from) {
        for (size_t i = from; i < parent->FControls.size(); ++i) {
            const TControl* s = parent->FControls[i];
            if (!s->IsWindowed() || !s->FVisible)
                continue;
            area = SubtractRect(area, s->WindowRect());
        }
    };
    // A windowed control is limited to its own region and loses the area of all its visible
    // windowed children.
    if (auto* self = dynamic_cast<const TWinControl*>(this)) {
        clipToRegion(self, {own.Left, own.Top});
        cutWindowed(self, 0);
    }
    // Climbs one parent per step and stops early once nothing is left to see.
    for (const TControl* child = this; child->FParent && !area.empty(); child = child->FParent) {
        const TWinControl* p = child->FParent;
        TPoint origin = p->WindowOrigin();
        area = IntersectRects(area, p->ClientRect().Offset(origin.X, origin.Y));
        TRect pr = p->WindowRect();
        clipToRegion(p, {pr.Left, pr.Top});
        // Windowed siblings lie above every graphic one and above the
        // windowed ones created before them.
        auto it = std::find(p->FControls.begin(), p->FControls.end(), child);
        // A graphic child is cut by every windowed sibling, starting at index 0. A windowed child
        // is cut only by the siblings after it in the list.
        size_t from = child->IsWindowed() ? static_cast<size_t>(it - p->FControls.begin()) + 1 : 0;
        cutWindowed(p, from);
    }
    return area;
}

void TControl::Invalidate()
{
    if (!FVisible)
        return;
    TForm* form = ParentForm();
    if (!form)
        return;
    form->InvalidateRect(WindowRect());
}

void TControl::Repaint()
{
    Invalidate();
    if (TForm* form = ParentForm())
        form->Update();
}

void TControl::WMMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The pending flag makes the matching release raise Click.
    if (button == mbLeft)
        FClickPending = true;
    // The screen tells a click from a drag: a control whose mouse events
    // move its window sees the same client point all the way.
    if (button == mbRight) {
        FRightPending = true;
        FRightPressAt = ClientToScreen({x, y});
    }
    MouseDown(button, shift, x, y);
}

void TControl::WMMouseDblClk(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft)
        DblClick();
    if (button == mbRight) {
        FRightPending = true;
        FRightPressAt = ClientToScreen({x, y});
    }
    MouseDown(button, shift | ssDouble, x, y);
}

void TControl::WMMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FClickPending) {
        FClickPending = false;
        if (ClientRect().Contains({x, y}))
            Click();
    }
    if (button == mbRight && FRightPending) {
        FRightPending = false;
        TPoint at = ClientToScreen({x, y});
        // Press and release are compared in screen coordinates. For example, a press at (100,100)
        // and a release at (103,96) differ by 3 and 4, both within 4, so the menu is posted; a
        // release at (105,100) is not.
        if (std::abs(at.X - FRightPressAt.X) <= kContextSlop && std::abs(at.Y - FRightPressAt.Y) <= kContextSlop &&
            Application)
            Application->MenuRouting()->PostContextMenu(this, at, false);
    }
    MouseUp(button, shift, x, y);
}

void TControl::SetPopupMenu(TPopupMenu* value)
{
    FPopupMenu = value;
    // Registers for Notification, which clears FPopupMenu when the menu is freed.
    FreeNotification(value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::WMContextMenu(TPoint at, bool fromKeyboard)
{
    bool handled = false;
    // Handlers get {-1,-1} from the keyboard and a client point for the mouse, while the menu
    // itself still pops up at the screen point.
    DoContextPopup(fromKeyboard ? TPoint{-1, -1} : ScreenToClient(at), handled);
    if (handled)
        return;
    // The first PopupMenu found, on the control or up its parents, is used. Its PopupComponent is
    // the control that asked, not the one that holds the menu.
    for (TControl* c = this; c; c = c->FParent)
        if (TPopupMenu* menu = c->FPopupMenu) {
            menu->SetPopupComponent(this);
            menu->Popup(at.X, at.Y);
            return;
        }
}

void TControl::WMMouseMove(TShiftState shift, int x, int y) { MouseMove(shift, x, y); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    FOnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { FOnMouseMove(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    FOnMouseUp(this, button, shift, x, y);
}

void TControl::Click() { FOnClick(this); }

void TControl::DblClick() { FOnDblClick(this); }

}  // namespace nuv
