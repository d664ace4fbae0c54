#include "shape/NuvMouseDragger.h"

#include "platform/forms/WinControl.h"
#include "platform/system/Cursor.h"
#include "platform/system/WindowMove.h"

namespace nuv {

TNuvMouseDragger::TNuvMouseDragger(TComponent* AOwner) : TComponent(AOwner) {}

TNuvMouseDragger::~TNuvMouseDragger() { Unhook(); }

void TNuvMouseDragger::SetDraggedControl(TControl* value)
{
    if (value == FDraggedControl)
        return;
    Unhook();
    FDraggedControl = value;
    if (!value)
        return;
    // The control's earlier handlers are replaced, not chained.
    value->FreeNotification(this);
    value->SetOnMouseDown(TMouseEvent(this, &TNuvMouseDragger::DraggedMouseDown));
    value->SetOnMouseMove(TMouseMoveEvent(this, &TNuvMouseDragger::DraggedMouseMove));
    value->SetOnMouseUp(TMouseEvent(this, &TNuvMouseDragger::DraggedMouseUp));
}

// Takes the dragger's handlers off the control, those still installed only,
// so the control never calls a dragger that has gone or let it go.
void TNuvMouseDragger::Unhook()
{
    TControl* control = FDraggedControl;
    if (!control)
        return;
    FDraggedControl = nullptr;
    FDragging = false;
    control->RemoveFreeNotification(this);
    if (control->OnMouseDown().Object() == this)
        control->SetOnMouseDown(nullptr);
    if (control->OnMouseMove().Object() == this)
        control->SetOnMouseMove(nullptr);
    if (control->OnMouseUp().Object() == this)
        control->SetOnMouseUp(nullptr);
}

void TNuvMouseDragger::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDraggedControl) {
        FDraggedControl = nullptr;
        FDragging = false;
    }
}

void TNuvMouseDragger::DraggedMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControl* owner = OwnerControl();
    TPoint cursor;
    // A cursor that cannot be read ends the step where it is.
    if (!owner || !GetCursorPos(&cursor))
        return;
    FOffsetX = cursor.X - owner->Left();
    if (!GetCursorPos(&cursor))
        return;
    FOffsetY = cursor.Y - owner->Top();
    FDragging = true;
    // Where the desktop moves windows itself (Wayland), it is asked to:
    // the owner is then never moved here.
    FDesktopMoves = BeginSystemMove(dynamic_cast<TWinControl*>(owner)) != FALSE;
    FOnMouseDown(Sender, Button, Shift, X, Y);
}

void TNuvMouseDragger::DraggedMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    if (FDragging && !FDesktopMoves)
        MoveOwner();
    FOnMouseMove(Sender, Shift, X, Y);
}

void TNuvMouseDragger::DraggedMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FDragging = false;
    FDesktopMoves = false;
    FOnMouseUp(Sender, Button, Shift, X, Y);
}

// Two moves, the vertical one first; the cursor is read afresh for each.
void TNuvMouseDragger::MoveOwner()
{
    TControl* owner = OwnerControl();
    TPoint cursor;
    if (!owner || !GetCursorPos(&cursor))
        return;
    owner->SetTop(cursor.Y - FOffsetY);
    if (GetCursorPos(&cursor))
        owner->SetLeft(cursor.X - FOffsetX);
}

}  // namespace nuv
