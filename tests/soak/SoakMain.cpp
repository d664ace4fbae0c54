// Plays many seeded games with random commands at random times and checks
// the game's invariants in each. Usage: nuv_soak [games] (default 1000)
#include <charconv>
#include <cstdio>
#include <cstring>

#include "support/ScriptedGame.h"

int main(int argc, char** argv)
{
    int games = 1000;
    if (argc > 1) {
        const char* text = argv[1];
        auto [end, error] = std::from_chars(text, text + std::strlen(text), games);
        // std::from_chars stops at the first non-digit, so checking *end rejects input such as
        // "10x". Exit code 2 marks bad usage, kept apart from 1, which means an invariant failed.
        if (error != std::errc() || *end != '\0' || games < 1) {
            std::fprintf(stderr, "soak: the number of games must be a positive number, not '%s'\n", text);
            return 2;
        }
    }
    long landings = 0, cleared = 0, steps = 0, clearing = 0;
    // Seeds run 1..games, so every run plays the same seeds.
    for (int seed = 1; seed <= games; ++seed) {
        auto result = nuv::testing::PlayScriptedGame(static_cast<uint32_t>(seed));
        // The first failing game ends the whole run, and only its message is printed.
        if (!result.failure.empty()) {
            std::fprintf(stderr, "soak: %s\n", result.failure.c_str());
            return 1;
        }
        landings += result.landings;
        cleared += result.cleared;
        // The bool adds 0 or 1, so this counts the games that cleared at least one row.
        clearing += result.cleared > 0;
        steps += result.steps;
    }
    std::printf("soak: %d games, %ld commands, %ld landings, %ld rows cleared (in %ld games): invariants held\n",
                games, steps, landings, cleared, clearing);
    return 0;
}
