// objopener2: on the manager object, beside the level controller. Every 3 s it switches the
// traffic on near the active player form and off far from it, so only nearby cars drive.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class objopener2 : public platform::Component {
public:
    static constexpr double kFirstCheck = 2.0;    // seconds after the level starts
    static constexpr double kCheckEvery = 3.0;
    static constexpr float kSwitchOnRange = 80.0f;  // player to the car's path
    static constexpr float kSwitchOffRange = 120.0f; // player to the car itself

    platform::ObjectRef player;              // the active form, read at every check
    std::vector<platform::ObjectRef> cars;   // one traffic car per path; an entry may be empty
    std::vector<platform::ObjectRef> paths;  // a reference object on each car's path
    float dist = 0.0f;                       // player to the path tested last

    // One check of every car; the next follows 3 s later.
    void trafficchecker();

    void onStart() override;

    static void registerType(platform::Registry& r);

private:
    void check(platform::SceneObject& car, const platform::SceneObject& path, glm::vec3 from);
};
