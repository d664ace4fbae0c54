// The desktop's audio output where no sound can be heard: standard error
// is told once why, however many sounds the game then asks for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/rtl/Clock.h"

namespace nuv::testing {
namespace {

// Plays a clip the given number of times, each time until the output has
// given up its device (or a second has passed).
void PlayTimes(TSdlAudio& audio, const std::shared_ptr<const TAudioClip>& clip, int times)
{
    for (int i = 0; i < times; ++i) {
        audio.Play(clip);
        const int64_t until = GetTickCount64() + 1000;
        while (audio.IsActive() && GetTickCount64() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        audio.CloseIfIdle();
    }
}

TEST(DesktopSound, NoOutputIsSaidOnceWithItsReason)
{
    struct TCase {
        const char* Driver;
        const char* Reason;  // a part of what SDL says
    } cases[] = {
        {"nosuchdriver", "'nosuchdriver' not available"},  // SDL's audio cannot start
        {"disk", "/nonexistent/nuv-audio.raw"},            // it starts, and opens no device
    };
    const std::vector<int16_t> silence(64);
    const auto clip =
        ConvertClip(kDeviceFormat, reinterpret_cast<const uint8_t*>(silence.data()), silence.size() * sizeof(int16_t));
    ASSERT_TRUE(clip);
    ::setenv("SDL_DISKAUDIOFILE", "/nonexistent/nuv-audio.raw", 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Driver);
        ::setenv("SDL_AUDIODRIVER", c.Driver, 1);
        ::testing::internal::CaptureStderr();
        {
            TSdlAudio audio([] {});
            PlayTimes(audio, clip, 3);
            EXPECT_FALSE(audio.Play(clip)) << "a machine without sound is asked once";
        }
        std::istringstream said(::testing::internal::GetCapturedStderr());
        std::vector<std::string> lines;
        for (std::string line; std::getline(said, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << said.str();
        EXPECT_EQ(lines[0].rfind("NUVBRK: no sound: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.Reason), std::string::npos) << lines[0];
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace nuv::testing
