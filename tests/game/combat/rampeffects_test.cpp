// RampEffectsManager: ramps show the effects in turn, wrapping round; other triggers change
// nothing; a car with no effects is reported, never read past its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/RampEffectsManager.h"
#include "game/combat/prop_fixture.h"

using namespace platform;
using proptest::json;

namespace {

constexpr int kRamps = 4;

// The car (a weightless body with the manager), its effects below it, and kRamps trigger
// ramps along +x with a trigger tagged "road" after them.
json rampScene(int effects) {
    json car = proptest::at("Car", {0, 50, 0});
    json list = json::array();
    json children = json::array();
    for (int i = 0; i < effects; ++i) {
        const std::string id = "Effect" + std::to_string(i);
        children.push_back(proptest::at(id));  // authored active: the first ramp sorts them out
        list.push_back("#" + id);
    }
    car["children"] = children;
    car["components"] = json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                                     {{"type", "Rigidbody"}, {"useGravity", false}},
                                     {{"type", "RampEffectsManager"}, {"power_particles", list}}});
    json objects = json::array({car});
    auto trigger = [](const std::string& name, const std::string& tag, float x) {
        json t = proptest::at(name, {x, 0, 0});
        t["tag"] = tag;
        t["components"] = json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}}});
        return t;
    };
    for (int i = 0; i < kRamps; ++i) objects.push_back(trigger("Ramp" + std::to_string(i), "ramp", 10.0f * float(i)));
    objects.push_back(trigger("Road", "road", 100.0f));
    return json{{"objects", objects}};
}

class RampEffects : public proptest::PropFixture {
protected:
    // Puts the car inside the object at `path` for two steps, then clear of everything.
    void pass(const std::string& path) {
        obj("Car")->transform().setPosition(obj(path)->transform().position());
        physicsSteps(2);
        obj("Car")->transform().setPosition({0, 50, 0});
        physicsSteps(2);
    }
    std::vector<int> activeEffects(int effects) {
        std::vector<int> on;
        for (int i = 0; i < effects; ++i)
            if (obj("Car/Effect" + std::to_string(i))->activeSelf()) on.push_back(i);
        return on;
    }
};

TEST_F(RampEffects, FourRampsOverThreeEffectsLeaveTheFirstShowingAgain) {
    load(rampScene(3).dump());
    physicsSteps(1);
    const std::vector<std::vector<int>> expected{{0}, {1}, {2}, {0}};
    for (int i = 0; i < kRamps; ++i) {
        pass("Ramp" + std::to_string(i));
        EXPECT_EQ(activeEffects(3), expected[static_cast<std::size_t>(i)]) << "after ramp " << i;
    }
    EXPECT_EQ(comp<RampEffectsManager>("Car").nextEffect(), 1);
}

TEST_F(RampEffects, ATriggerTaggedOtherThanRampChangesNothing) {
    load(rampScene(3).dump());
    physicsSteps(1);
    pass("Ramp0");
    pass("Ramp1");
    pass("Road");
    EXPECT_EQ(activeEffects(3), std::vector<int>{1});
    EXPECT_EQ(comp<RampEffectsManager>("Car").nextEffect(), 2);
    pass("Ramp2");
    EXPECT_EQ(activeEffects(3), std::vector<int>{2});
}

TEST_F(RampEffects, WithNoEffectsARampIsReportedAndNothingElseHappens) {
    load(rampScene(0).dump());
    physicsSteps(1);
    pass("Ramp0");
    pass("Ramp1");
    EXPECT_EQ(warningsFrom("RampEffectsManager"), 2) << "one line per ramp";
    EXPECT_EQ(comp<RampEffectsManager>("Car").nextEffect(), 0);
}

}  // namespace
