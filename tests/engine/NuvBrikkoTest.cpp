/*
 * Drives the falling-box engine through its public calls. A bare instance is checked for its
 * defaults, and the other cases run games through a GameRig whose clock is advanced by hand to
 * fire the fall timer. The rig's event list records the notifications in order, and its bitmaps
 * show what was painted. Most cases start with NewGame, change the board directly with
 * Board().SetCell or FillRow, and clear the recorded events. They then advance the clock by
 * multiples of the 800 ms pace and compare events, positions, cells and timer state.
 */
#include "engine/NuvBrikko.h"

#include <gtest/gtest.h>

#include "support/AreaPatterns.h"
#include "support/GameRig.h"

using namespace nuv;
using nuv::testing::GameRig;
using Events = std::vector<std::string>;

TEST(NuvBrikko, StartsIdleWithItsDefaults)
{
    // An instance with no owner: board 10 by 20, figures 3 by 3, and a pace of 800 ms mirrored in
    // the timer's interval.
    TNuvBrikko game(nullptr);
    EXPECT_EQ(game.DispX(), 10);
    EXPECT_EQ(game.DispY(), 20);
    EXPECT_EQ(game.FigureX(), 3);
    EXPECT_EQ(game.FigureY(), 3);
    EXPECT_EQ(game.Shadow(), 2);
    EXPECT_EQ(game.Pace(), 800);
    EXPECT_EQ(game.DisplayColor(), 16777215);
    EXPECT_EQ(game.NextDisplayColor(), 16777215);
    EXPECT_EQ(game.ShadowColor(), 0);
    EXPECT_TRUE(game.Stopped());
    EXPECT_FALSE(game.FallTimer().Enabled());
    EXPECT_EQ(game.FallTimer().Interval(), 800u);
    // Next holds FigureX * FigureY cells, here 3 * 3 = 9, all zero until a game starts.
    EXPECT_EQ(game.Next(), TAreaArray(9, 0));
    EXPECT_TRUE(game.BGImage()->Empty());
}

TEST(NuvBrikko, BeforeTheFirstGameMovesAndDropDoNothing)
{
    GameRig rig;
    rig.game->MoveLeft();
    rig.game->MoveRight();
    rig.game->Drop();
    rig.game->TurnLeft();  // turns the empty figure: harmless
    // The timer is off before the first game, so 5000 ms bring no tick, and both controls keep
    // their unpainted white.
    rig.clock.Advance(5000);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(rig.game->FallTimer().Interval(), 800u);
    EXPECT_EQ(rig.BoardPixel(80, 160), clWhite);
    EXPECT_EQ(rig.NextPixel(20, 20), clWhite);
}

TEST(NuvBrikko, NewGameEntersAFigureAndPreparesTheNext)
{
    // A pattern lists the figure's 3 x 3 cells row by row, so "010111000" sets cells 1, 3, 4 and
    // 5, the indexes checked below.
    GameRig rig({"010111000"});
    rig.game->NewGame();
    EXPECT_EQ(rig.events, Events{"NextFigure"});
    EXPECT_EQ(rig.game->Falling().X(), 3);
    EXPECT_EQ(rig.game->Falling().Y(), 0);
    EXPECT_TRUE(rig.game->FallTimer().Enabled());
    EXPECT_FALSE(rig.game->Stopped());
    // The next figure is coloured, each box from 1 to 9.
    for (size_t k : {1u, 3u, 4u, 5u}) {
        EXPECT_GE(rig.game->Next()[k], 1);
        EXPECT_LE(rig.game->Next()[k], 9);
    }
    EXPECT_EQ(rig.game->Next()[0], 0);
    // Boxes show on the board at the figure's place and in the preview.
    EXPECT_NE(rig.BoardPixel(4 * 16 + 8, 8), clWhite);
    EXPECT_EQ(rig.BoardPixel(3 * 16 + 8, 8), clWhite);
    // The preview draws the next figure from its top-left corner, so cell 1 covers pixels 16 to 31
    // of the top row.
    EXPECT_NE(rig.NextPixel(16 + 8, 8), clWhite);
}

TEST(NuvBrikko, FallsOneRowEveryPace)
{
    GameRig rig;
    rig.game->NewGame();
    // One millisecond short of the pace, the figure must still be on row 0; the 800th ms moves it
    // one row, and 1600 ms more move it two rows.
    rig.clock.Advance(799);
    EXPECT_EQ(rig.game->Falling().Y(), 0);
    rig.clock.Advance(1);
    EXPECT_EQ(rig.game->Falling().Y(), 1);
    rig.clock.Advance(1600);
    EXPECT_EQ(rig.game->Falling().Y(), 3);
}

TEST(NuvBrikko, AFigureBlockedOnItsEntryRowEndsTheGame)
{
    GameRig rig({"111000000"});
    rig.game->NewGame();
    rig.FillRow(1, 0, 3);  // row 1 full but for columns 0-2: blocks columns 3-5
    rig.events.clear();
    const TAreaArray board = rig.game->Board().Cells();

    // The first tick finds row 1 blocked under the figure's row 0, so it lies down where it
    // entered: Overflow follows LieDown in place of NextFigure, and the timer stops.
    rig.clock.Advance(800);
    EXPECT_EQ(rig.events, (Events{"LieDown", "Overflow"}));
    EXPECT_TRUE(rig.game->Stopped());
    EXPECT_FALSE(rig.game->FallTimer().Enabled());
    EXPECT_EQ(rig.game->Board().Cells(), board);       // the figure is not merged
    EXPECT_NE(rig.game->Composite().GetCell(4, 0), 0);  // but still shown
    // With the timer off, 10000 ms more add no event.
    rig.clock.Advance(10000);
    EXPECT_EQ(rig.events.size(), 2u);
}

TEST(NuvBrikko, ALandingReportsClearedRowsBetweenLieDownAndNextFigure)
{
    GameRig rig({"000111111"});
    rig.game->NewGame();
    // FillRow leaves empty the columns from its second argument up to, but not including, its
    // third: here columns 3 to 5, which the figure's two full rows will fill, so both bottom rows
    // complete.
    rig.FillRow(18, 3, 6);
    rig.FillRow(19, 3, 6);
    rig.game->Board().SetCell(1, 17, 1);  // survives, and moves down by two
    rig.events.clear();

    // Drop sets a 1 ms interval, so 100 ms bring the figure to the floor; the clearing is reported
    // after the landing and before the next figure, and the interval returns to the pace.
    rig.game->Drop();
    rig.clock.Advance(100);
    EXPECT_EQ(rig.events, (Events{"LieDown", "ClearLine(2)", "NextFigure"}));
    EXPECT_EQ(rig.game->FallTimer().Interval(), 800u);
    // Both full rows vanish, and the box at (1, 17) drops by their count to (1, 19), leaving (1,
    // 18) empty.
    EXPECT_EQ(rig.game->Board().GetCell(0, 19), 0);
    EXPECT_NE(rig.game->Board().GetCell(1, 19), 0);
    EXPECT_EQ(rig.game->Board().GetCell(1, 18), 0);
}

TEST(NuvBrikko, ALandingWithoutFullRowsFiresNoClearLine)
{
    GameRig rig({"000000111"});
    rig.game->NewGame();
    rig.events.clear();
    rig.game->Drop();
    rig.clock.Advance(17);  // 17 rows down at 1 ms: the figure's row reaches the floor
    EXPECT_TRUE(rig.events.empty());
    // The next tick cannot lower the figure, so it lies down with its box row on board row 19, and
    // a new figure enters on row 0.
    rig.clock.Advance(1);
    EXPECT_EQ(rig.events, (Events{"LieDown", "NextFigure"}));
    EXPECT_NE(rig.game->Board().GetCell(3, 19), 0);
    EXPECT_EQ(rig.game->Falling().Y(), 0);
}

TEST(NuvBrikko, DropWhilePausedWaitsForContinue)
{
    GameRig rig({"000000111"});
    rig.game->NewGame();
    rig.game->PauseGame();
    // A drop while paused only sets the 1 ms interval; nothing moves until ContinueGame, after
    // which 5 ms bring 5 rows.
    rig.game->Drop();
    EXPECT_EQ(rig.game->FallTimer().Interval(), 1u);
    rig.clock.Advance(5000);
    EXPECT_EQ(rig.game->Falling().Y(), 0);
    rig.game->ContinueGame();
    rig.clock.Advance(5);
    EXPECT_EQ(rig.game->Falling().Y(), 5);
}

TEST(NuvBrikko, PaceCutsADropShortAndANewGameKeepsADrop)
{
    GameRig rig;
    rig.game->NewGame();
    rig.game->Drop();
    // A new pace replaces a drop's 1 ms interval at once, while NewGame during a drop keeps the 1
    // ms interval.
    rig.game->SetPace(500);
    EXPECT_EQ(rig.game->FallTimer().Interval(), 500u);

    rig.game->Drop();
    rig.game->NewGame();
    EXPECT_EQ(rig.game->FallTimer().Interval(), 1u);
}

TEST(NuvBrikko, MovesAgainstAWallOrABoxChangeNothing)
{
    GameRig rig({"010010010"});
    rig.game->NewGame();
    rig.events.clear();
    // The only box is in the figure's column 1, so repeated moves left stop at x = -1, with that
    // box on board column 0.
    for (int i = 0; i < 10; ++i)
        rig.game->MoveLeft();
    EXPECT_EQ(rig.game->Falling().X(), -1);  // the figure's empty column may leave the board
    // From x = 0 the figure's box lies in column 1, row 1; the box set at (2, 1) is its right
    // neighbour, so the second move right is refused.
    rig.game->Board().SetCell(2, 1, 1);
    rig.game->MoveRight();
    EXPECT_EQ(rig.game->Falling().X(), 0);
    rig.game->MoveRight();  // its box would land on (2, 1)
    EXPECT_EQ(rig.game->Falling().X(), 0);
    EXPECT_TRUE(rig.events.empty());
}

TEST(NuvBrikko, ContinueAfterTheEndRunsTheTimerWithoutMoving)
{
    GameRig rig({"111000000"});
    rig.game->NewGame();
    // A box at (4, 1) lies under the middle of the entering top row, so the first tick ends the
    // game.
    rig.game->Board().SetCell(4, 1, 1);
    rig.clock.Advance(800);
    ASSERT_TRUE(rig.game->Stopped());
    rig.events.clear();
    const TAreaArray composite = rig.game->Composite().Cells();

    // ContinueGame restarts the timer after the end, but its ticks neither move the figure nor
    // fire events, and the composite keeps its cells until the figure is turned.
    rig.game->ContinueGame();
    EXPECT_TRUE(rig.game->FallTimer().Enabled());
    rig.clock.Advance(4000);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(rig.game->Composite().Cells(), composite);
    rig.game->TurnRight();  // turning still acts on the last figure
    EXPECT_NE(rig.game->Composite().Cells(), composite);

    // NewGame after the end empties all 10 x 20 = 200 cells and falls again at the pace.
    rig.game->NewGame();
    EXPECT_FALSE(rig.game->Stopped());
    EXPECT_EQ(rig.game->Board().Cells(), TAreaArray(200, 0));
    rig.clock.Advance(800);
    EXPECT_EQ(rig.game->Falling().Y(), 1);
}

TEST(NuvBrikko, NewBoardSizesEmptyTheBoard)
{
    GameRig rig;
    rig.game->NewGame();
    rig.FillRow(19, 0, 1);
    // Setting a size, even the current width of 10, empties the board; a height of 12 gives 10 x
    // 12 = 120 cells and a composite of that height.
    rig.game->SetDispX(10);
    EXPECT_EQ(rig.game->Board().Cells(), TAreaArray(200, 0));
    rig.FillRow(19, 0, 1);
    rig.game->SetDispY(12);
    EXPECT_EQ(rig.game->Board().Cells(), TAreaArray(120, 0));
    EXPECT_EQ(rig.game->Composite().Height(), 12);
}

TEST(NuvBrikko, AShortPatternDoesNotInheritThePreviousFigure)
{
    GameRig rig({"111111111"});
    rig.game->NewGame();
    // The list now holds one two-cell pattern; a figure drawn from it must set only its cell 1 and
    // leave the cells past the pattern's end at zero.
    rig.figures->Items()->Assign({"01"});
    rig.clock.Advance(800 * 30);  // lands, and the next figure is drawn from the short list
    TAreaArray expected(9, 0);
    expected[1] = rig.game->Next()[1];
    EXPECT_NE(expected[1], 0);
    EXPECT_EQ(rig.game->Next(), expected);
}

TEST(NuvBrikko, FigureSizeKeepsTheFirstCellsOfTheNextFigure)
{
    GameRig rig({"111111111"});
    rig.game->NewGame();
    const TAreaArray next = rig.game->Next();
    // A width of 4 gives 4 x 3 = 12 next cells: the first 9 keep their values in order, the last
    // is zero, and the falling figure grows to the same width.
    rig.game->SetFigureX(4);
    ASSERT_EQ(rig.game->Next().size(), 12u);
    EXPECT_TRUE(std::equal(next.begin(), next.end(), rig.game->Next().begin()));
    EXPECT_EQ(rig.game->Next()[11], 0);
    EXPECT_EQ(rig.game->Falling().Width(), 4);
}

TEST(NuvBrikko, ForgetsReferencedComponentsThatAreFreed)
{
    GameRig rig;
    rig.game->NewGame();
    // Deleting the rig's boxes and display must clear the game's pointers to them; ticks still
    // move the figure two rows in 2000 ms.
    delete rig.boxes;
    delete rig.display;
    EXPECT_EQ(rig.game->Boxes(), nullptr);
    EXPECT_EQ(rig.game->Display(), nullptr);
    rig.clock.Advance(2000);  // ticks paint nothing and touch nothing freed
    EXPECT_EQ(rig.game->Falling().Y(), 2);
}
