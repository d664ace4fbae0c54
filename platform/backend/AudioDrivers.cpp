#include "platform/backend/AudioDrivers.h"

#include <cctype>
#include <cstdio>

namespace nuv {

std::string AudioDriversToTry(std::string_view cards, const std::vector<std::string>& compiled)
{
    // A card's first line starts with its number.
    for (size_t at = 0; at < cards.size();) {
        size_t end = cards.find('\n', at);
        std::string_view line = cards.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        size_t first = line.find_first_not_of(' ');
        if (first != std::string_view::npos && std::isdigit(static_cast<unsigned char>(line[first])))
            return {};
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    // Only a sound server can play then. (sndio's library goes to ALSA when
    // its server does not answer, and OSS needs a card.)
    std::string list;
    for (const std::string& driver : compiled)
        if (driver == "pulseaudio" || driver == "pipewire" || driver == "jack")
            list += (list.empty() ? "" : ",") + driver;
    return list;
}

std::string ReadSoundCards()
{
    std::string text;
    if (std::FILE* f = std::fopen("/proc/asound/cards", "r")) {
        char chunk[1024];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() < (64u << 10);)
            text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

std::string NoSoundReason(std::string_view tried, std::string_view sdlError)
{
    if (!tried.empty()) {
        std::string servers;
        for (char c : tried)
            servers += c == ',' ? std::string(", ") : std::string(1, c);
        return "no sound card, and no sound server answered (" + servers + ")";
    }
    if (sdlError.empty())
        return "no audio device was found";
    return std::string(sdlError);
}

}  // namespace nuv
