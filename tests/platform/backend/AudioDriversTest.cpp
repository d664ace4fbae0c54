// Which audio drivers SDL is told to try: its own choice when the machine
// has a sound card, only the sound servers when it has none; and what is
// said when no output opens.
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

// Where only the sound servers were tried, the last one's error (often
// about something else) says less than that none answered.
TEST(AudioDriversTest, NoSoundReasonNamesTheServersTriedOrSdlsError)
{
    struct TCase {
        const char* Tried;
        const char* Error;
        const char* Expected;
    } cases[] = {
        {"pulseaudio,pipewire", "Pipewire: Failed to create hotplug detection context (2)",
         "no sound card, and no sound server answered (pulseaudio, pipewire)"},
        {"jack", "", "no sound card, and no sound server answered (jack)"},
        {"", "Couldn't open /nowhere/audio.raw", "Couldn't open /nowhere/audio.raw"},
        {"", "", "no audio device was found"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NoSoundReason(c.Tried, c.Error), c.Expected) << c.Tried << " / " << c.Error;
}

}  // namespace
}  // namespace nuv::testing
