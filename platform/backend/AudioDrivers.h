#pragma once
// Which of SDL's audio drivers to try. Without a sound card, ALSA (and
// what goes through it) can only fail, and says so on standard error at
// every try, after parsing its whole configuration; only the sound servers
// are asked then.
#include <string>
#include <string_view>
#include <vector>

namespace nuv {

// cards: the text of /proc/asound/cards (empty when there is none);
// compiled: SDL's drivers in its order of preference. Returns a list for
// SDL_AUDIODRIVER, or empty to leave the choice to SDL.
std::string AudioDriversToTry(std::string_view cards, const std::vector<std::string>& compiled);

// The text of /proc/asound/cards; empty when there is none.
std::string ReadSoundCards();

}  // namespace nuv
