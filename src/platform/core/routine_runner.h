// RoutineRunner: owns every running routine and resumes them once a frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {

class Component;
class SceneObject;
class GameTime;

class RoutineRunner {
public:
    explicit RoutineRunner(const GameTime& time) : time_(time) {}
    ~RoutineRunner();

    // Takes the routine over and runs it at once up to its first wait.
    void start(Component& owner, Routine routine, std::string_view name);
    void stop(const Component& owner, std::string_view name);  // every routine of owner with that name
    void stopAll(const Component& owner);
    void stopAllOn(const SceneObject& object);  // every routine of every component of object
    void stopEverything();

    // Resumes each routine whose wait is over (not those that began waiting this frame).
    void resumeDue();

    std::size_t running() const;

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        const SceneObject* object;  // for deactivation; compared only, never followed
        std::string name;
        std::uint64_t waitFrame = 0;  // frame the current wait began
        double waitGameStart = 0.0;
        double waitRealStart = 0.0;
        bool stopped = false;
    };
    const GameTime& time_;
    std::vector<Entry> entries_;
    int depth_ = 0;          // routines executing right now (a routine may start another)
    bool resuming_ = false;  // inside resumeDue

    void step(Entry& e);  // resume once; marks it stopped when it finished
    bool due(const Entry& e) const;
    void reap();          // destroys stopped routines' frames
    void reapIfIdle() {
        if (depth_ == 0 && !resuming_) reap();
    }
};

}  // namespace platform
