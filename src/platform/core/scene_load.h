// SceneLoad: an asynchronous scene load with held activation. While activation
// is not allowed its progress stops at 0.9 and the outgoing scene keeps running;
// once allowed, the new scene replaces it at a frame boundary (never on the
// frame the load began).
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace platform {

struct ParsedScene;

class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }

    // Blocks until the file is read and parsed (tools and tests; the game never waits).
    void waitUntilParsed() {
        if (parsing_.valid()) parsing_.wait();
    }

    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string sceneName_;
    std::uint64_t beginFrame_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
    std::future<std::shared_ptr<ParsedScene>> parsing_;
    std::shared_ptr<ParsedScene> parsed_;
};

}  // namespace platform
