/*
 * Plays a whole game from seed 42 twice, requiring no broken invariant, more than five landings
 * and an identical replay.
 */
#include <gtest/gtest.h>

#include "support/ScriptedGame.h"

TEST(ScriptedGame, AWholeSeededGameKeepsTheInvariantsAndReplaysExactly)
{
    auto first = nuv::testing::PlayScriptedGame(42);
    EXPECT_EQ(first.failure, "");
    EXPECT_GT(first.landings, 5);
    auto again = nuv::testing::PlayScriptedGame(42);
    EXPECT_EQ(again.steps, first.steps);
    EXPECT_EQ(again.cleared, first.cleared);
}
