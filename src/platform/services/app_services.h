// What the game asks of the application: quitting and keeping the screen awake.
#pragma once

#include <atomic>

namespace platform {

// Requests the game makes of the application; the engine reads them each frame.
class AppControl {
public:
    // Asks the application to quit at the end of this frame.
    void requestQuit();
    // True once a quit was requested.
    bool quitRequested() const;
    // Asks that the screen saver stay off (true) or be allowed again (false).
    void setKeepScreenAwake(bool awake);
    // Whether the screen should be kept awake.
    bool keepScreenAwake() const;

private:
    // Atomic so a signal handler or another thread may request the quit.
    std::atomic<bool> quit_{false};
    std::atomic<bool> awake_{false};
};

}  // namespace platform
