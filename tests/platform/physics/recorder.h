// EventRecorder: a behaviour that writes down every physics event it hears, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace physicstest {

// Turns the physics callbacks of its object into text entries, in order of arrival, which tests
// then count or compare by position. The class never clears them, so counts run over its whole
// life.
class EventRecorder : public platform::Component {
public:
    std::vector<std::string> log;  // "enter:Other", "stay:Other", "exit:Other", "collide:Other"
    // Filled together with the "collide:" entries, so the n-th element belongs to the n-th such
    // entry.
    std::vector<platform::Collision> collisions;

    void onTriggerEnter(platform::Collider& c) override { log.push_back("enter:" + c.object().name()); }
    void onTriggerStay(platform::Collider& c) override { log.push_back("stay:" + c.object().name()); }
    void onTriggerExit(platform::Collider& c) override { log.push_back("exit:" + c.object().name()); }
    void onCollisionEnter(const platform::Collision& c) override {
        log.push_back("collide:" + c.otherObject->name());
        collisions.push_back(c);
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& l : log) n += l == what;
        return n;
    }
    // Gives -1 when there is no such entry, which would pass a "comes before" comparison, so check
    // count too.
    int first(const std::string& what) const {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i] == what) return static_cast<int>(i);
        return -1;
    }
    int last(const std::string& what) const {
        // Tests before decrementing, so index 0 is visited and an empty log ends at once.
        for (std::size_t i = log.size(); i-- > 0;)
            if (log[i] == what) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace physicstest
