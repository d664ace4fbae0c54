/*
 * Tests TNuvMouseDragger on a headless backend. The fixture builds a form holding a panel that
 * holds a smaller child control, and hooks the dragger to the panel. The Press, MoveTo and Release
 * helpers inject input at screen points and pump messages, so the dragger has reacted before each
 * check. TRecordingForm logs every change of position, so a test can assert the exact sequence of
 * moves a drag makes, not just where the form ends up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "shape/NuvMouseDragger.h"

using namespace nuv;

namespace {

// A form that records every change of its position.
class TRecordingForm : public TForm {
public:
    using TForm::TForm;
    std::vector<TPoint> Moves;
    // Only changes of left or top are logged; a call that changes only the size adds nothing.
    void SetBounds(int left, int top, int width, int height) override
    {
        if (left != Left() || top != Top())
            Moves.push_back({left, top});
        TForm::SetBounds(left, top, width, height);
    }
};

struct DraggerFixture : ::testing::Test {
    TApplication app{std::make_unique<THeadlessBackend>(TPoint{1280, 1024})};
    THeadlessBackend* backend = static_cast<THeadlessBackend*>(app.Backend());
    TRecordingForm* form = new TRecordingForm(&app);
    TCustomControl* panel = new TCustomControl(form);
    TCustomControl* button = new TCustomControl(form);
    TNuvMouseDragger* dragger = new TNuvMouseDragger(form);

    void SetUp() override
    {
        form->SetBounds(300, 200, 400, 300);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 300, 200);
        button->SetParent(panel);
        button->SetBounds(150, 100, 40, 30);
        dragger->SetDraggedControl(panel);
        form->Show();
        app.ProcessMessages();
        // Drops the moves made while the form was placed and shown, so each test sees only the
        // moves it causes.
        form->Moves.clear();
    }
    // A screen point at a client point of the panel.
    TPoint OnPanel(int x, int y) const { return panel->ClientToScreen({x, y}); }
    void Press(TPoint p, TBackendButton b = bbLeft)
    {
        backend->MouseDown(p.X, p.Y, b);
        // Messages are pumped after every injected event, so each one is handled before the next
        // is sent or checked.
        app.ProcessMessages();
    }
    void MoveTo(TPoint p)
    {
        backend->MouseMove(p.X, p.Y);
        app.ProcessMessages();
    }
    void Release(TPoint p)
    {
        backend->MouseUp(p.X, p.Y);
        app.ProcessMessages();
    }
};

}  // namespace

TEST_F(DraggerFixture, FollowsTheCursorVerticalMoveFirst)
{
    TPoint press{400, 250};
    // The form is at (300, 200), so the expected offset is the press minus the form's corner: (400
    // - 300, 250 - 200) = (100, 50).
    ASSERT_TRUE(panel->ClientRect().Contains(panel->ScreenToClient(press)));
    Press(press);
    EXPECT_TRUE(dragger->Dragging());
    EXPECT_EQ(dragger->Offset(), Point(100, 50));

    MoveTo({450, 330});
    // A move of (+50, +80) becomes two SetBounds calls: first top 200 + 80 = 280 with left
    // unchanged, then left 300 + 50 = 350.
    EXPECT_EQ(form->Moves, (std::vector<TPoint>{{300, 280}, {350, 280}}));
    EXPECT_EQ(Point(form->Left(), form->Top()), Point(350, 280));

    Release({450, 330});
    EXPECT_FALSE(dragger->Dragging());
    // Once the button is released, moving the cursor no longer moves the form.
    MoveTo({500, 400});
    EXPECT_EQ(Point(form->Left(), form->Top()), Point(350, 280));
}

TEST_F(DraggerFixture, AnyButtonDrags)
{
    for (TBackendButton b : {bbLeft, bbRight, bbMiddle}) {
        Press(OnPanel(20, 20), b);
        EXPECT_TRUE(dragger->Dragging()) << b;
        // Releases with the same button b, because the Release helper always uses the default
        // button.
        backend->MouseUp(OnPanel(20, 20).X, OnPanel(20, 20).Y, b);
        app.ProcessMessages();
        EXPECT_FALSE(dragger->Dragging()) << b;
    }
}

TEST_F(DraggerFixture, PressOnAChildDoesNotDrag)
{
    // Panel point (160, 110) lies inside the child control, which spans (150..190, 100..130). The
    // press therefore reaches the child and not the panel.
    Press(OnPanel(160, 110));
    EXPECT_FALSE(dragger->Dragging());
    MoveTo(OnPanel(100, 10));
    EXPECT_TRUE(form->Moves.empty());
}

TEST_F(DraggerFixture, PassesItsEventsOnWithTheArgumentsReceived)
{
    std::vector<int> seen;
    dragger->SetOnMouseDown([&](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        seen.insert(seen.end(), {1, s == panel, int(b), int(sh), x, y});
    });
    dragger->SetOnMouseMove(
        [&](TObject* s, TShiftState sh, int x, int y) { seen.insert(seen.end(), {2, s == panel, int(sh), x, y}); });
    dragger->SetOnMouseUp([&](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        seen.insert(seen.end(), {3, s == panel, int(b), int(sh), x, y});
    });
    // A move without a press is passed on and moves nothing.
    panel->OnMouseMove()(panel, ssCtrl, 7, 8);
    EXPECT_TRUE(form->Moves.empty());
    panel->OnMouseDown()(panel, mbRight, ssShift, 5, 6);
    panel->OnMouseUp()(panel, mbMiddle, ssAlt, 9, 10);
    // The move comes first because it was sent first. Each entry's second field is 1, so the
    // sender was the panel, and the button, shift state and coordinates arrive exactly as given.
    EXPECT_EQ(seen, (std::vector<int>{2, 1, int(ssCtrl), 7, 8, 1, 1, int(mbRight), int(ssShift), 5, 6, 3, 1,
                                      int(mbMiddle), int(ssAlt), 9, 10}));
}

TEST_F(DraggerFixture, UnhooksFromAControlItLetsGo)
{
    auto* other = new TCustomControl(form);
    // Switching to another control clears all three handlers on the panel and installs them on the
    // new control.
    dragger->SetDraggedControl(other);
    EXPECT_FALSE(panel->OnMouseDown());
    EXPECT_FALSE(panel->OnMouseMove());
    EXPECT_FALSE(panel->OnMouseUp());
    EXPECT_TRUE(other->OnMouseDown());

    // A handler someone else installed since is left alone.
    bool foreign = false;
    other->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { foreign = true; });
    delete dragger;
    other->OnMouseDown()(other, mbLeft, 0, 1, 1);
    // Move and up are still the dragger's own handlers, so deleting the dragger empties them,
    // while the replaced down handler still runs.
    EXPECT_TRUE(foreign);
    EXPECT_FALSE(other->OnMouseMove());
    EXPECT_FALSE(other->OnMouseUp());
}

TEST_F(DraggerFixture, ForgetsADraggedControlThatGoes)
{
    delete panel;
    // Deleting the panel clears the dragger's reference to it, so the dragger's later destruction
    // has nothing to unhook.
    EXPECT_EQ(dragger->DraggedControl(), nullptr);
    delete dragger;  // must not touch the freed panel
}
