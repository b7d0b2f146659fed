// Opening the sound device for real: on a machine with a sound card nothing is printed, and
// without one (as on a build server) the game says so in one line of its own on stderr, with
// none of the sound library's lines around it.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/audio/audio_system.h"

namespace {

TEST(AudioDevice, OpeningPrintsAtMostTheGamesOwnLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child: the device is opened and closed, then the child leaves at once (no exit
    // handlers, so only what the open printed is on its stderr). The whole of stderr must be
    // empty or that one line.
    EXPECT_EXIT(
        {
            { platform::AudioSystem audio(true); }
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "^(ironshift: \\[audio\\] no audio device, the game runs silent: [^\n]*\n)?$");
}

}  // namespace
