// Which audio drivers SDL is told to try: its own choice when the machine
// has a sound card, only the sound servers when it has none.
#include <gtest/gtest.h>

#include "platform/backend/AudioDrivers.h"

namespace nuv::testing {
namespace {

TEST(AudioDriversTest, OnlySoundServersWithoutACard)
{
    const std::vector<std::string> compiled = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
    const std::string others = "pulseaudio,pipewire";
    struct TCase {
        const char* Cards;
        std::string Expected;
    } cases[] = {
        {" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf7f10000 irq 32\n", ""},
        {" 0 [Loopback       ]: Loopback - Loopback\n 1 [Generic        ]: HD-Audio Generic\n", ""},
        {"--- no soundcards ---\n", others},
        {"", others},  // no ALSA at all
        {"  text without a number\n", others},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AudioDriversToTry(c.Cards, compiled), c.Expected) << c.Cards;
    EXPECT_EQ(AudioDriversToTry("", {"alsa", "dummy"}), "");
}

}  // namespace
}  // namespace nuv::testing
