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

// Why there is no sound, said once when no audio output could be opened:
// that no sound server answered, when tried is the servers' list that
// AudioDriversToTry gave (their own errors say less), else SDL's error.
std::string NoSoundReason(std::string_view tried, std::string_view sdlError);

}  // namespace nuv
