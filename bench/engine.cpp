// The game's hot paths: painting a full board, one fall tick that lands a
// figure, and removing four full rows.
#include <benchmark/benchmark.h>

#include "support/GameRig.h"

using namespace nuv;
using nuv::testing::GameRig;

namespace {

void FillBoard(TArea& board)
{
    for (int row = 0; row < board.Height(); ++row)
        for (int col = 0; col < board.Width(); ++col)
            board.SetCell(col, row, 1 + (row * 3 + col) % 9);
}

void BM_PaintBoardFull(benchmark::State& state)
{
    GameRig rig;
    rig.game->NewGame();
    rig.game->PauseGame();
    FillBoard(rig.game->Board());
    rig.game->TurnLeft();  // compose the full board
    for (auto _ : state)
        rig.game->PaintBoard();
}
BENCHMARK(BM_PaintBoardFull);

void BM_FallTickWithLanding(benchmark::State& state)
{
    GameRig rig({"000000111"});
    for (auto _ : state) {
        state.PauseTiming();
        rig.game->NewGame();
        rig.game->Board().SetCell(0, 19, 1);
        for (int i = 0; i < 16; ++i)
            rig.clock.Advance(800);  // the figure's row now lies on row 18
        state.ResumeTiming();
        rig.clock.Advance(800);  // row 19 moves it down; this tick lands it
        rig.clock.Advance(800);
    }
}
BENCHMARK(BM_FallTickWithLanding);

void BM_RemoveFourFullRows(benchmark::State& state)
{
    TArea board;
    for (auto _ : state) {
        state.PauseTiming();
        FillBoard(board);
        for (int row = 1; row < 16; ++row)
            board.SetCell(row % 10, row, 0);  // rows 16 to 19 stay full
        state.ResumeTiming();
        benchmark::DoNotOptimize(board.RemoveFullRows());
    }
}
BENCHMARK(BM_RemoveFourFullRows);

}  // namespace
