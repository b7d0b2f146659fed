// The application requests: quit and keep the screen awake.
#include "platform/services/app_services.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks that a quit request stays set and may be repeated, and that the keep-awake flag starts
// off and takes the last value given without touching the quit flag.
TEST(AppControl, QuitStaysRequested) {
    AppControl app;
    EXPECT_FALSE(app.quitRequested());
    app.requestQuit();
    EXPECT_TRUE(app.quitRequested());
    app.requestQuit();
    EXPECT_TRUE(app.quitRequested());
}

TEST(AppControl, KeepScreenAwakeFollowsTheLastRequest) {
    AppControl app;
    EXPECT_FALSE(app.keepScreenAwake());
    app.setKeepScreenAwake(true);
    EXPECT_TRUE(app.keepScreenAwake());
    app.setKeepScreenAwake(false);
    EXPECT_FALSE(app.keepScreenAwake());
    EXPECT_FALSE(app.quitRequested()) << "the two flags are separate";
}

}  // namespace
}  // namespace platform
