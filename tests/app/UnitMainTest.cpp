// The main window: its key table, New game, the score and closing.
#include "app/UnitMain.h"

#include "engine/NuvBrikkoCode.h"
#include "platform/rtl/VirtualKeys.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

// Counts GameOver calls in place of the form's own handler, so tests can check whether a key or a
// new game ended the game without running what GameOver normally does.
class WatchedMain : public TFNUVBRK {
public:
    using TFNUVBRK::TFNUVBRK;
    void GameOver() override { ++GameOvers; }
    int GameOvers = 0;
};

class MainWindowTest : public FormsTest {
protected:
    MainWindowTest()
    {
        // CreateForm fills Main. Showing the form and processing messages lets it finish setting
        // up before any key is sent.
        App->CreateForm(Main);
        Main->Show();
        App->ProcessMessages();
    }
    // Sends a key with the given shift state, then processes messages so the form's handlers have
    // run when the caller checks the result.
    void Press(int key, unsigned shift = 0)
    {
        Backend->Key(key, shift);
        App->ProcessMessages();
    }
    // Plays only this figure, so the test knows what falls.
    void OnlyFigure(const char* pattern)
    {
        Main->ListBoxFig->Items()->Clear();
        Main->ListBoxFig->Items()->Add(pattern);
    }
    // Returns the falling figure's cells as they would be after a turn left or right. The turn is
    // worked out on a separate 3 x 3 area inside an empty room, so the board around the real
    // figure cannot block it. It assumes the figure is 3 x 3.
    TAreaArray Turned(bool toLeft) const
    {
        TArea room;  // an empty place to turn in
        room.SetWidth(3);
        room.SetHeight(3);
        TArea area;
        area.SetWidth(3);
        area.SetHeight(3);
        area.SetParent(&room);
        area.SetX(0);
        area.LoadCells(Game().Falling().Cells(), 3, 3);
        area.Turn(toLeft);
        return area.Cells();
    }
public:
    TNuvBrikko& Game() const { return *Main->NuvBrikko; }

protected:

    WatchedMain* Main = nullptr;
};

TEST_F(MainWindowTest, KeysCallTheirCommandsWithAndWithoutShiftOrCtrl)
{
    struct Case {
        const char* name;
        int key;
        std::function<bool(MainWindowTest&, int x, const TAreaArray& left, const TAreaArray& right)> acted;
    };
    // Each check gets the figure's X and both turned shapes, all recorded before the key.
    auto movedBy = [](int dx) {
        return [dx](MainWindowTest& t, int x, const TAreaArray&, const TAreaArray&) {
            return t.Game().Falling().X() == x + dx;
        };
    };
    auto turned = [](bool toLeft) {
        return [toLeft](MainWindowTest& t, int, const TAreaArray& left, const TAreaArray& right) {
            return t.Game().Falling().Cells() == (toLeft ? left : right);
        };
    };
    // A drop shows as the fall timer switched to an interval of 1.
    auto dropped = [](MainWindowTest& t, int, const TAreaArray&, const TAreaArray&) {
        return t.Game().FallTimer().Interval() == 1;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, dropped},         {"Space", VK_SPACE, dropped},
        {"Left", VK_LEFT, movedBy(-1)},        {"Numpad4", VK_NUMPAD4, movedBy(-1)},
        {"Right", VK_RIGHT, movedBy(1)},       {"Numpad6", VK_NUMPAD6, movedBy(1)},
        {"Up", VK_UP, turned(true)},           {"Numpad8", VK_NUMPAD8, turned(true)},
        {"Down", VK_DOWN, turned(false)},      {"Numpad2", VK_NUMPAD2, turned(false)},
        {"F6", VK_F6, [](MainWindowTest& t, int, auto&, auto&) { return !t.Game().FallTimer().Enabled(); }},
        {"Letter A", 'A', [](MainWindowTest& t, int x, auto& l, auto& r) {
             // A key with no command leaves the figure in place, unturned, and the game running.
             return t.Game().Falling().X() == x && t.Game().FallTimer().Enabled() && t.Game().Falling().Cells() != l &&
                    t.Game().Falling().Cells() != r;
         }},
    };
    OnlyFigure("100111000");  // turns differ either way
    // Every key is tried plain, with Shift and with Ctrl. F5 before each case starts a new game,
    // so no case inherits the last one's position, turn or pause.
    for (unsigned shift : {0u, unsigned(kShift), unsigned(kCtrl)})
        for (const Case& c : cases) {
            Press(VK_F5);
            int x = Game().Falling().X();
            TAreaArray left = Turned(true);
            TAreaArray right = Turned(false);
            Press(c.key, shift);
            EXPECT_TRUE(c.acted(*this, x, left, right)) << c.name << " with shift state " << shift;
        }
    // F5 restarting a running game, repeated for every case, must never count as a game over.
    EXPECT_EQ(Main->GameOvers, 0);
}

TEST_F(MainWindowTest, F7ContinuesAPausedGame)
{
    Press(VK_F5);
    Press(VK_F6);
    ASSERT_FALSE(Game().FallTimer().Enabled());
    Press(VK_F7);
    EXPECT_TRUE(Game().FallTimer().Enabled());
}

TEST_F(MainWindowTest, TwoRowsClearedByOneFigureRaiseTheScoreByTwo)
{
    OnlyFigure("000111111");  // a 3 x 2 block under an empty row
    Press(VK_F5);
    // The bottom two rows are filled except columns 3 to 5, where the 3 x 2 block fits.
    for (int row : {18, 19})
        for (int col = 0; col < 10; ++col)
            if (col < 3 || col > 5)
                Game().Board().SetCell(col, row, 1);
    Press(VK_SPACE);
    // After the drop the timer has interval 1. Advancing the clock lets it fire, so the block
    // lands and the rows clear before the score is read.
    Backend->Clock().Advance(100);
    App->ProcessMessages();
    EXPECT_EQ(Main->Score(), 2);
    EXPECT_EQ(Main->NuvImageLabelScore->Caption(), "2");
}

TEST_F(MainWindowTest, F5DuringAGameEmptiesTheBoardAndTheScoreWithoutGameOver)
{
    OnlyFigure("000111111");
    Press(VK_F5);
    for (int row : {18, 19})
        for (int col = 0; col < 10; ++col)
            if (col < 3 || col > 5)
                Game().Board().SetCell(col, row, 1);
    // A cell above the two full rows survives the clear, so the board is not empty unless F5
    // empties it.
    Game().Board().SetCell(0, 17, 1);
    Press(VK_SPACE);
    Backend->Clock().Advance(100);
    App->ProcessMessages();
    ASSERT_EQ(Main->Score(), 2);
    Press(VK_F5);
    EXPECT_EQ(Main->Score(), 0);
    EXPECT_EQ(Main->NuvImageLabelScore->Caption(), "0");
    for (int32_t cell : Game().Board().Cells())
        EXPECT_EQ(cell, 0);
    EXPECT_EQ(Main->GameOvers, 0);
}

TEST_F(MainWindowTest, EscRunsGameOverAndEndsTheProgram)
{
    Press(VK_ESCAPE);
    EXPECT_EQ(Main->GameOvers, 1);
    EXPECT_TRUE(App->Terminated());
}

}  // namespace
}  // namespace nuv::testing
