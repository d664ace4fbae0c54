// Plays many seeded games with random commands at random times and checks
// the game's invariants in each. Usage: nuv_soak [games]
#include <cstdio>
#include <cstdlib>

#include "support/ScriptedGame.h"

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    long landings = 0, cleared = 0, steps = 0;
    for (int seed = 1; seed <= games; ++seed) {
        auto result = nuv::testing::PlayScriptedGame(static_cast<uint32_t>(seed));
        if (!result.failure.empty()) {
            std::fprintf(stderr, "soak: %s\n", result.failure.c_str());
            return 1;
        }
        landings += result.landings;
        cleared += result.cleared;
        steps += result.steps;
    }
    std::printf("soak: %d games, %ld commands, %ld landings, %ld rows cleared: invariants held\n", games, steps,
                landings, cleared);
    return 0;
}
