// The held-activation scene load.
#include "progress/sceneloading.h"

#include "platform/core/engine.h"

namespace progress {

// Starts a scene load with activation held back, then polls it once a frame, allowing activation
// from progress 0.9 on and ending when the load is done or has failed.
platform::Routine heldActivationLoad(std::string scene, bool waitOneFrameFirst) {
    if (waitOneFrameFirst) co_await platform::nextFrame();
    std::shared_ptr<platform::SceneLoad> load = platform::engine().loadSceneAsync(scene);
    load->allowSceneActivation = false;
    for (;;) {
        // Tested before the progress, so a failed load ends the routine instead of being polled
        // forever.
        if (load->isDone() || load->failed()) co_return;
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await platform::nextFrame();
    }
}

}  // namespace progress
