// The main window's skin: its outline, dragging it by the panel, the pads.
#include "app/UnitMain.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

class MainSkinTest : public FormsTest {
protected:
    MainSkinTest()
    {
        App->CreateForm(Main);
        Main->Show();
        App->ProcessMessages();
    }
    // Moves in two halves, processing messages after each step, so the window sees the press, a
    // midway move and the final move before the release arrives.
    void Drag(TPoint from, int dx, int dy)
    {
        Backend->MouseDown(from.X, from.Y);
        App->ProcessMessages();
        Backend->MouseMove(from.X + dx / 2, from.Y + dy / 2);
        App->ProcessMessages();
        Backend->MouseMove(from.X + dx, from.Y + dy);
        App->ProcessMessages();
        Backend->MouseUp(from.X + dx, from.Y + dy);
        App->ProcessMessages();
    }
    TFNUVBRK* Main = nullptr;
};

TEST_F(MainSkinTest, DraggingThePanelMovesTheWindowAndAPadDoesNot)
{
    const TPoint start{Main->Left(), Main->Top()};
    // The panel point lies off every pad, so the window follows the whole drag: 40 right, 30 down.
    Drag(At(Main->NuvImagePanelBrk, 60, 200), 40, 30);
    EXPECT_EQ(Main->Left(), start.X + 40);
    EXPECT_EQ(Main->Top(), start.Y + 30);

    // Starting on a pad, the same drag leaves the window where the first drag put it.
    Drag(At(Main->NuvImageButtonPause, 10, 10), 40, 30);
    EXPECT_EQ(Main->Left(), start.X + 40);
    EXPECT_EQ(Main->Top(), start.Y + 30);
}

TEST_F(MainSkinTest, ClickingAPadRunsItsCommand)
{
    TPoint pad = At(Main->NuvImageButtonNew, 15, 15);
    Backend->MouseDown(pad.X, pad.Y);
    App->ProcessMessages();
    Backend->MouseUp(pad.X, pad.Y);
    App->ProcessMessages();
    // A running game after the click shows the New pad's command ran.
    EXPECT_FALSE(Main->NuvBrikko->Stopped());
}

}  // namespace
}  // namespace nuv::testing
