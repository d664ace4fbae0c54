// The dragger where the desktop moves windows itself (Wayland): the press
// hands the move to the desktop, the owner is never moved by the program,
// and the events and Dragging are those of any other drag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "shape/NuvMouseDragger.h"

using namespace nuv;

namespace {

// A desktop that moves windows itself, and records which it was asked to.
class TMovingDesktop : public THeadlessBackend {
public:
    std::vector<TNativeWindow> Asked;
    bool BeginMove(TNativeWindow w) override
    {
        Asked.push_back(w);
        return true;
    }
};

struct DesktopMoveFixture : ::testing::Test {
    TApplication app{std::make_unique<TMovingDesktop>()};
    TMovingDesktop* desktop = static_cast<TMovingDesktop*>(app.Backend());
    TForm* form = new TForm(&app);
    TCustomControl* panel = new TCustomControl(form);
    TNuvMouseDragger* dragger = new TNuvMouseDragger(form);
    std::vector<int> seen;

    void SetUp() override
    {
        form->SetBounds(300, 200, 400, 300);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 300, 200);
        dragger->SetDraggedControl(panel);
        dragger->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { seen.push_back(1); });
        dragger->SetOnMouseMove([&](TObject*, TShiftState, int, int) { seen.push_back(2); });
        dragger->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { seen.push_back(3); });
        form->Show();
        app.ProcessMessages();
    }
    void Run()
    {
        app.ProcessMessages();
    }
};

TEST_F(DesktopMoveFixture, ThePressAsksTheDesktopToMoveTheOwnerAndTheProgramMovesNothing)
{
    const TPoint press = panel->ClientToScreen({50, 40});
    desktop->MouseDown(press.X, press.Y);
    Run();
    EXPECT_EQ(desktop->Asked, std::vector<TNativeWindow>{form->NativeWindow()});
    EXPECT_TRUE(dragger->Dragging());
    desktop->MouseMove(press.X + 60, press.Y + 30);
    Run();
    EXPECT_EQ(form->Left(), 300);
    EXPECT_EQ(form->Top(), 200);
    desktop->MouseUp(press.X + 60, press.Y + 30);
    Run();
    EXPECT_FALSE(dragger->Dragging());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
