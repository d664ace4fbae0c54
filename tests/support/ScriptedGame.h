#pragma once
// A whole game on the virtual clock: a fixed seed for the game's generator,
// random commands at random times from a second generator, played until the
// board overflows. Checks the game's invariants after every step and returns
// what went wrong (empty when nothing did).
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/GameRig.h"

namespace nuv::testing {

// The main window's 27 figure patterns.
inline const std::vector<std::string>& GamePatterns()
{
    static const std::vector<std::string> patterns = {
        "000110000", "000110000", "010011000", "010011000", "000111000", "000111000", "110110000",
        "110110000", "001111000", "001111000", "100111000", "100111000", "011110000", "011110000",
        "110011000", "110011000", "010111000", "010111000", "010111010", "101111000", "010010111",
        "100100111", "101101111", "110110111", "011011111", "000010000", "111010111"};
    return patterns;
}

struct ScriptedGameResult {
    std::string failure;
    int landings = 0;
    int cleared = 0;
    int steps = 0;
};

inline int CountBoxes(const TAreaArray& cells)
{
    int n = 0;
    for (int32_t v : cells)
        n += v != 0;
    return n;
}

struct Placement {
    int x = 3;
    int turns = 0;
};

// How good a board is after a landing: rows cleared count for it; height,
// covered holes and uneven columns against it.
inline double BoardScore(const TArea& board, int cleared)
{
    int height = 0, holes = 0, bumps = 0, previous = -1;
    for (int col = 0; col < board.Width(); ++col) {
        int row = 0;
        while (row < board.Height() && board.GetCell(col, row) == 0)
            ++row;
        int columnHeight = board.Height() - row;
        for (; row < board.Height(); ++row)
            holes += board.GetCell(col, row) == 0;
        height += columnHeight;
        if (previous >= 0)
            bumps += std::abs(columnHeight - previous);
        previous = columnHeight;
    }
    return 0.76 * cleared - 0.51 * height - 0.36 * holes - 0.18 * bumps;
}

// Where the falling figure does best, found by trying each turn and column
// on copies: turned where it is, slid sideways until blocked, dropped.
inline Placement BestPlace(const TArea& board, const TArea& falling)
{
    Placement best;
    double bestScore = -1e18;
    for (int turns = 0; turns < 4; ++turns)
        for (int x = -2; x < board.Width(); ++x) {
            TArea copy, figure;
            copy.SetWidth(board.Width());
            copy.SetHeight(board.Height());
            figure.SetWidth(falling.Width());
            figure.SetHeight(falling.Height());
            copy.LoadCells(board.Cells(), board.Width(), board.Height());
            figure.LoadCells(falling.Cells(), falling.Width(), falling.Height());
            figure.SetParent(&copy);
            figure.SetX(falling.X());
            figure.SetY(falling.Y());
            for (int t = 0; t < turns; ++t)
                figure.Turn(false);
            int step = x < figure.X() ? -1 : 1;
            while (figure.X() != x && !figure.CollidesAt(figure.X() + step, figure.Y()))
                figure.SetX(figure.X() + step);
            if (figure.X() != x || figure.CollidesAt(x, figure.Y()))
                continue;
            while (!figure.CollidesAt(x, figure.Y() + 1))
                figure.SetY(figure.Y() + 1);
            figure.MergeIntoParent();
            double score = BoardScore(copy, copy.RemoveFullRows());
            if (score > bestScore) {
                bestScore = score;
                best = {x, turns};
            }
        }
    return best;
}

inline ScriptedGameResult PlayScriptedGame(uint32_t seed, int maxSteps = 200000)
{
    GameRig rig(GamePatterns(), seed);
    std::mt19937 script(seed * 2654435761u + 1);
    ScriptedGameResult result;
    int pending = 0, merged = 0, reported = 0;
    // Most commands steer each figure to the best place found for it, then
    // drop it, so that rows fill and are removed; the rest are random.
    int targetX = 3, turnsLeft = 0;
    bool over = false;
    auto fail = [&](const std::string& why) {
        if (result.failure.empty())
            result.failure = "seed " + std::to_string(seed) + ", step " + std::to_string(result.steps) + ": " + why;
    };

    rig.game->SetOnLieDown([&] { pending = CountBoxes(rig.game->Falling().Cells()); });
    rig.game->SetOnClearLine([&](int32_t n) {
        if (n < 1 || n > 3)
            fail("impossible clear count " + std::to_string(n));
        reported += n;
    });
    rig.game->SetOnNextFigure([&] {
        Placement place = BestPlace(rig.game->Board(), rig.game->Falling());
        targetX = place.x;
        turnsLeft = place.turns;
        merged += pending;
        if (pending)
            ++result.landings;
        pending = 0;
        int onBoard = CountBoxes(rig.game->Board().Cells());
        if (merged - onBoard != 10 * reported)
            fail("boxes merged minus boxes on the board is not ten a cleared row");
    });
    rig.game->SetOnOverflow([&] { over = true; });

    rig.game->NewGame();
    bool paused = false;
    while (!over && result.steps < maxSteps) {
        ++result.steps;
        rig.clock.Advance(std::uniform_int_distribution<int>(1, 400)(script));
        if (paused) {
            rig.game->ContinueGame();
            paused = false;
            continue;
        }
        if (std::uniform_int_distribution<int>(0, 9)(script) < 7) {
            int x = rig.game->Falling().X();
            if (turnsLeft > 0) {
                rig.game->TurnRight();
                --turnsLeft;
            } else if (x != targetX) {
                x < targetX ? rig.game->MoveRight() : rig.game->MoveLeft();
                if (rig.game->Falling().X() == x)
                    targetX = x;  // blocked: settle here
            } else {
                rig.game->Drop();
            }
        } else switch (std::uniform_int_distribution<int>(0, 9)(script)) {
        case 0: case 1: rig.game->MoveLeft(); break;
        case 2: case 3: rig.game->MoveRight(); break;
        case 4: rig.game->TurnLeft(); break;
        case 5: rig.game->TurnRight(); break;
        case 6: rig.game->Drop(); break;
        case 7: rig.game->PauseGame(); paused = true; break;
        default: break;  // let it fall
        }
        const TArea& board = rig.game->Board();
        for (int col = 0; col < board.Width(); ++col)
            if (board.GetCell(col, 0) != 0)
                fail("a box on row 0 of the board");
        if (!result.failure.empty())
            break;
    }
    if (!over && result.failure.empty())
        fail("the game did not end");
    if (over && (!rig.game->Stopped() || rig.game->FallTimer().Enabled()))
        fail("the game ended but did not stop");
    result.cleared = reported;
    return result;
}

}  // namespace nuv::testing
