#pragma once
// TNuvMouseDragger: moves its owner, a top-level window, while a mouse button
// is held on the dragged control. It takes over that control's mouse-down,
// mouse-move and mouse-up events and offers the same three events itself.
// Where the desktop lets no program place its windows (Wayland), the press
// asks the desktop to move the owner instead (BeginSystemMove); the events
// and Dragging are as they are elsewhere.
#include "platform/forms/Control.h"

namespace nuv {

class TNuvMouseDragger : public TComponent {
public:
    explicit TNuvMouseDragger(TComponent* AOwner);
    ~TNuvMouseDragger() override;

    TControl* DraggedControl() const { return FDraggedControl; }
    void SetDraggedControl(TControl* value);

    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }

    // The handlers installed on the dragged control.
    void DraggedMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DraggedMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void DraggedMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Moves the owner so that the point grabbed at the press stays under the cursor.
    void MoveOwner();

    bool Dragging() const { return FDragging; }
    TPoint Offset() const { return {FOffsetX, FOffsetY}; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Unhook();
    TControl* OwnerControl() const { return dynamic_cast<TControl*>(Owner()); }

    TControl* FDraggedControl = nullptr;
    bool FDragging = false;
    bool FDesktopMoves = false;  // the desktop moves the owner in this drag
    int FOffsetX = 0;
    int FOffsetY = 0;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
};

}  // namespace nuv
