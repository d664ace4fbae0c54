/*
 * Checks the grid type TArea: its default size and place, reads and writes outside it, collisions
 * of a figure with its parent board, turning, removing full rows, shifting rows and laying a
 * figure over its board. The Board fixture gives a 3x3 figure the default 10x20 board as parent,
 * so the positions a figure is tested at are board columns and rows. LoadRows fills a grid from
 * space-separated rows in which '.' is empty, 'X' reads back as 1 and a digit as its own value.
 */
#include "engine/NuvBrikkoCode.h"

#include <gtest/gtest.h>

#include "support/AreaPatterns.h"

using namespace nuv;
using nuv::testing::LoadRows;
using nuv::testing::Rows;

namespace {

struct Board : ::testing::Test {
    TArea board;  // 10 x 20
    TArea figure;

    void SetUp() override
    {
        figure.SetWidth(3);
        figure.SetHeight(3);
        // With a parent, CollidesAt and Turn test against the board; an area with no parent
        // collides everywhere.
        figure.SetParent(&board);
    }
};

}  // namespace

TEST(Area, StartsAsAnEmptyTenByTwentyGridAtColumnThree)
{
    TArea area;
    EXPECT_EQ(area.Width(), 10);
    EXPECT_EQ(area.Height(), 20);
    EXPECT_EQ(area.X(), 3);
    EXPECT_EQ(area.Y(), 0);
    // A fresh area holds 200 zero cells, 10 wide by 20 high, stored row after row.
    EXPECT_EQ(area.Cells(), TAreaArray(200, 0));
}

TEST(Area, ReadsOutsideAsFilledAndIgnoresWritesThere)
{
    TArea area;
    const struct {
        int col, row;
    } outside[] = {{-1, 0}, {10, 0}, {0, -1}, {0, 20}};
    for (auto [col, row] : outside) {
        area.SetCell(col, row, 5);
        // Any out-of-range cell reads as AreaOutside whatever was written, and the grid inside
        // stays all zero.
        EXPECT_EQ(area.GetCell(col, row), AreaOutside) << col << "," << row;
    }
    EXPECT_EQ(area.Cells(), TAreaArray(200, 0));
}

TEST(Area, SettingASizeEmptiesTheGridEvenWhenUnchanged)
{
    TArea area;
    area.SetCell(1, 1, 7);
    // A width of 10 equals the current one, yet the cell set just before is cleared.
    area.SetWidth(10);
    EXPECT_EQ(area.GetCell(1, 1), 0);
    area.SetCell(1, 1, 7);
    area.SetHeight(4);
    EXPECT_EQ(area.Cells(), TAreaArray(40, 0));
}

TEST_F(Board, CollisionsWithEdgesAndBoxes)
{
    LoadRows(figure, "X.. ... ...");
    // Only the figure's top-left cell is filled, so the figure fits wherever that one cell lands
    // on an empty board cell.
    EXPECT_FALSE(figure.CollidesAt(0, 0));
    EXPECT_TRUE(figure.CollidesAt(-1, 0));   // one column left of the board
    EXPECT_TRUE(figure.CollidesAt(0, 20));   // on the row below the floor
    EXPECT_FALSE(figure.CollidesAt(9, 19));  // the last cell
    board.SetCell(4, 5, 1);
    EXPECT_TRUE(figure.CollidesAt(4, 5));
    EXPECT_FALSE(figure.CollidesAt(3, 5));
}

TEST_F(Board, EmptyCellsCollideNowhereAndNoParentCollidesEverywhere)
{
    EXPECT_FALSE(figure.CollidesAt(-100, 500));
    TArea orphan;
    // The orphan's cells are all empty, yet without a parent it still collides.
    EXPECT_TRUE(orphan.CollidesAt(3, 0));
}

TEST_F(Board, TurnsAboutTheCentre)
{
    // Turning '..X XXX ...' left puts the old top-right box at the top-left and makes the middle
    // row the middle column; a lone centre box turns onto itself.
    const struct {
        const char* start;
        bool left;
        const char* turned;
    } cases[] = {
        {"..X XXX ...", true, "XX. .X. .X."},
        {"..X XXX ...", false, ".X. .X. .XX"},
        {"XX. XX. ...", true, "... XX. XX."},
        {"XX. XX. ...", false, ".XX .XX ..."},
        {"... .X. ...", true, "... .X. ..."},
    };
    for (const auto& c : cases) {
        figure.SetWidth(3);
        LoadRows(figure, c.start);
        figure.SetX(3);
        figure.SetY(5);
        figure.Turn(c.left);
        EXPECT_EQ(Rows(figure), c.turned) << c.start << (c.left ? " left" : " right");
    }
}

TEST_F(Board, FourTurnsOrATurnAndItsUndoGiveTheStartBack)
{
    figure.SetX(3);
    figure.SetY(5);
    // Distinct digits show that four turns put each box back in its own cell, not just the same
    // pattern.
    LoadRows(figure, "12. .34 5..");
    const TAreaArray start = figure.Cells();
    for (bool left : {true, false}) {
        for (int i = 0; i < 4; ++i)
            figure.Turn(left);
        EXPECT_EQ(figure.Cells(), start);
    }
    figure.Turn(true);
    figure.Turn(false);
    EXPECT_EQ(figure.Cells(), start);
}

TEST_F(Board, RefusedTurnsLeaveEveryCell)
{
    LoadRows(figure, ".X. .X. .X.");
    const TAreaArray start = figure.Cells();
    figure.SetX(-1);  // column 0 of the figure is empty, so it may stand there
    figure.SetY(5);
    ASSERT_FALSE(figure.CollidesAt(-1, 5));
    figure.Turn(true);  // ... XXX ... would put a box beyond the left wall
    EXPECT_EQ(figure.Cells(), start);

    figure.SetX(3);
    board.SetCell(3, 6, 1);
    figure.Turn(false);  // ... XXX ... would put a box on (3, 6)
    EXPECT_EQ(figure.Cells(), start);

    // Without a parent every place collides, so the turn is refused and the cells stay.
    TArea orphan;
    orphan.SetWidth(3);
    orphan.SetHeight(3);
    LoadRows(orphan, "X.. ... ...");
    orphan.Turn(true);
    EXPECT_EQ(Rows(orphan), "X.. ... ...");
}

TEST_F(Board, NonSquareGridTurnsItsTopLeftSquareAndKeepsItsSize)
{
    figure.SetWidth(3);
    figure.SetHeight(2);
    // Only the top-left 2x2 square turns: 'XX' over '..' turned right gives '.X' over '.X', and
    // the third column keeps its box in row 1.
    LoadRows(figure, "XX. ..X");
    figure.SetY(5);
    figure.Turn(false);
    EXPECT_EQ(figure.Width(), 3);
    EXPECT_EQ(figure.Height(), 2);
    EXPECT_EQ(Rows(figure), ".X. .XX");
}

TEST(Area, RemovesFullRowsAndShiftsTheRestDown)
{
    TArea area;
    // Rows 17 and 19 are full; every other row has row % 10 leading boxes, at most 9, so it is not
    // full, and the value 100 + row tells the rows apart after the shift.
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 10; ++col)
            area.SetCell(col, row, (row == 17 || row == 19 || col < row % 10) ? 100 + row : 0);
    const TAreaArray before = area.Cells();
    auto rowOf = [](const TAreaArray& cells, int row) {
        return TAreaArray(cells.begin() + row * 10, cells.begin() + row * 10 + 10);
    };

    // With rows 17 and 19 gone, row 18 moves to 19 and rows 0 to 16 move down two; rows 0 and 1
    // then both hold old row 0, as row zero is never emptied.
    EXPECT_EQ(area.RemoveFullRows(), 2);
    const TAreaArray after = area.Cells();
    EXPECT_EQ(rowOf(after, 19), rowOf(before, 18));
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(rowOf(after, row + 2), rowOf(before, row)) << row;
    EXPECT_EQ(rowOf(after, 0), rowOf(before, 0));
    EXPECT_EQ(rowOf(after, 1), rowOf(before, 0));
}

TEST(Area, NeverRemovesRowZero)
{
    TArea area;
    for (int col = 0; col < 10; ++col)
        area.SetCell(col, 0, 1);
    // A full top row alone is neither counted nor cleared.
    EXPECT_EQ(area.RemoveFullRows(), 0);
    EXPECT_EQ(area.GetCell(0, 0), 1);

    // A full row 0 over full rows: the copies of row 0 that shifting brings
    // down are not removed again and again.
    for (int col = 0; col < 10; ++col)
        area.SetCell(col, 1, 2), area.SetCell(col, 19, 3);
    // Only rows 1 and 19 count; row 0 keeps its value through both shifts.
    EXPECT_EQ(area.RemoveFullRows(), 2);
    EXPECT_EQ(area.GetCell(0, 0), 1);

    TArea flat;
    flat.SetHeight(1);
    for (int col = 0; col < 10; ++col)
        flat.SetCell(col, 0, 1);
    // In a one-row grid the only row is row zero, so nothing goes.
    EXPECT_EQ(flat.RemoveFullRows(), 0);
}

TEST(Area, DegenerateGridsRemoveNothingAndTerminate)
{
    TArea area;
    area.SetWidth(0);
    EXPECT_EQ(area.RemoveFullRows(), 0);
    // A negative width leaves no cell inside, so even (0,0) reads as outside.
    area.SetWidth(-3);
    EXPECT_EQ(area.GetCell(0, 0), AreaOutside);
    EXPECT_EQ(area.RemoveFullRows(), 0);
}

TEST(Area, ShiftRowsDownKeepsRowZero)
{
    TArea area;
    area.SetWidth(2);
    area.SetHeight(3);
    LoadRows(area, "12 34 56");
    // Shifting from row 2 copies rows 0 and 1 down one and leaves row 0 as it was: '12 34 56'
    // becomes '12 12 34'.
    area.ShiftRowsDown(2);
    EXPECT_EQ(area.Cells(), (TAreaArray{1, 2, 1, 2, 3, 4}));
    // A shift from row 0 changes nothing.
    area.ShiftRowsDown(0);
    EXPECT_EQ(area.Cells(), (TAreaArray{1, 2, 1, 2, 3, 4}));
}

TEST_F(Board, MergeAndComposeLayTheFigureOverTheParent)
{
    TArea composite;
    figure.SetTarget(&composite);
    LoadRows(figure, "X.. ... ..2");
    board.SetCell(0, 0, 9);
    board.SetCell(5, 3, 4);
    figure.SetX(3);
    figure.SetY(1);
    // The composite gets the board with the figure over it while the board itself is left
    // unchanged; where both hold a box, the figure's value wins.
    figure.ComposeTarget();
    EXPECT_EQ(composite.GetCell(0, 0), 9);
    EXPECT_EQ(composite.GetCell(3, 1), 1);
    EXPECT_EQ(composite.GetCell(5, 3), 2);  // the figure's box over the board's
    EXPECT_EQ(board.GetCell(5, 3), 4);

    figure.SetX(8);  // the right column lies outside: dropped, not wrapped
    // At X 8 the figure's top-left box lands on (8,1); its box at (10,3) lies outside, and
    // wrapping row after row would have put it at (0,4), which stays empty.
    figure.MergeIntoParent();
    EXPECT_EQ(board.GetCell(8, 1), 1);
    EXPECT_EQ(board.GetCell(0, 4), 0);
}

TEST_F(Board, ComposeWithoutParentOrTargetLeavesTheTargetAlone)
{
    TArea composite;
    composite.SetCell(0, 0, 3);
    LoadRows(figure, "XXX XXX XXX");
    figure.ComposeTarget();  // no target
    figure.SetTarget(&composite);
    figure.SetParent(nullptr);
    figure.ComposeTarget();  // no parent
    // Both calls wrote nothing: the composite keeps its 3, and (3,0) stays empty though the figure
    // is full.
    EXPECT_EQ(composite.GetCell(0, 0), 3);
    EXPECT_EQ(composite.GetCell(3, 0), 0);
}

TEST(Area, LoadCellsReplacesItsBlockOnly)
{
    TArea area;
    area.SetWidth(4);
    area.SetHeight(2);
    LoadRows(area, "1111 1111");
    // A 3-wide, 2-high block replaces columns 0 to 2, its zeros included, and column 3 keeps its
    // 1s.
    area.LoadCells({0, 5, 6, 0, 7, 8}, 3, 2);
    EXPECT_EQ(area.Cells(), (TAreaArray{0, 5, 6, 1, 0, 7, 8, 1}));
}
