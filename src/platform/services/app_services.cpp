// What the game asks of the application: quitting and keeping the screen awake.
#include "platform/services/app_services.h"

namespace platform {

// Lock-free, so requesting a quit from a signal handler is safe.
static_assert(std::atomic<bool>::is_always_lock_free);

void AppControl::requestQuit() { quit_.store(true); }

bool AppControl::quitRequested() const { return quit_.load(); }

void AppControl::setKeepScreenAwake(bool awake) { awake_.store(awake); }

bool AppControl::keepScreenAwake() const { return awake_.load(); }

}  // namespace platform
