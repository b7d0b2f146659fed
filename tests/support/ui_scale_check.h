// The player's UI scale on a real scene: laid out at a scale on a window, each canvas's
// interactive controls (buttons, hold buttons, sticks) keep apart what lies apart at 100 % on
// that window, stay on it, and take a press where they are drawn.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_system.h"

namespace testsupport {

// A window size and UI scale to check a scene at.
struct ScaledScreen {
    std::string label;
    glm::vec2 size;
    float uiScale;
};

// The common windows (and two odd ones) at the UI scale's ends and between.
inline std::vector<ScaledScreen> scaledScreens() {
    const std::pair<const char*, glm::vec2> screens[] = {{"720p", {1280, 720}}, {"1080p", {1920, 1080}}, {"1440p", {2560, 1440}},
                                                         {"four by three", {1024, 768}}, {"ultrawide", {2560, 1080}},
                                                         {"small", {800, 600}}};
    std::vector<ScaledScreen> out;
    for (const auto& [label, size] : screens)
        for (int percent : {75, 100, 150, 200})
            out.push_back({std::string(label) + " at " + std::to_string(percent), size, static_cast<float>(percent) / 100.0f});
    return out;
}

struct PlacedControl {
    const platform::SceneObject* object = nullptr;
    const platform::SceneObject* canvas = nullptr;  // its root canvas
    platform::Rect rect;
};

inline bool rectsOverlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The interactive controls of the last layout, by object.
inline std::map<const platform::SceneObject*, PlacedControl> placedControls(const platform::UISystem& ui) {
    std::map<const platform::SceneObject*, PlacedControl> out;
    const platform::SceneObject* canvas = nullptr;
    for (const platform::UiNode& n : ui.nodes()) {
        const platform::SceneObject* o = n.object.get();
        if (!o) continue;
        if (n.depth == 0) canvas = o;
        if (o->getComponent<platform::Button>() || o->getComponent<platform::TouchButton>() || o->getComponent<platform::TouchStick>())
            out[o] = {o, canvas, n.rect};
    }
    return out;
}

inline bool within(const platform::SceneObject* o, const platform::SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Lays the scene out at 100 % and then at `scale` on `window` and checks the controls of every
// canvas; presses are checked on the canvases for which `pressable` says so (those nothing covers),
// for each control a press at its middle reached at 100 %.
template <class Pressable>
void expectControlsKeepTheirPlaces(platform::UISystem& ui, platform::Scene& scene, glm::vec2 window, float scale,
                                   Pressable pressable) {
    ui.setScreenSize(window);
    ui.setUiScale(1.0f);
    ui.layout(scene);
    const auto base = placedControls(ui);
    std::map<const platform::SceneObject*, bool> pressedAtBase;
    for (const auto& [o, c] : base) {
        const platform::Component* hit = ui.hitTest(c.rect.center());
        pressedAtBase[o] = hit && within(&hit->object(), o);
    }
    ui.setUiScale(scale);
    ui.layout(scene);
    const auto scaled = placedControls(ui);
    ASSERT_EQ(base.size(), scaled.size());
    ASSERT_FALSE(scaled.empty()) << "no controls laid out";
    const platform::Rect screen{0, 0, window.x, window.y};
    for (auto a = scaled.begin(); a != scaled.end(); ++a) {
        const PlacedControl& c = a->second;
        const std::string path = c.object->path();
        EXPECT_TRUE(c.rect.x >= -0.5f && c.rect.y >= -0.5f && c.rect.right() <= screen.w + 0.5f && c.rect.bottom() <= screen.h + 0.5f)
            << path << " leaves the screen: " << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
        for (auto b = std::next(a); b != scaled.end(); ++b) {
            const PlacedControl& d = b->second;
            if (c.canvas != d.canvas || within(c.object, d.object) || within(d.object, c.object)) continue;
            if (rectsOverlap(base.at(c.object).rect, base.at(d.object).rect)) continue;
            EXPECT_FALSE(rectsOverlap(c.rect, d.rect)) << path << " covers " << d.object->path();
        }
        if (!pressable(*c.canvas) || !pressedAtBase.at(c.object)) continue;
        const platform::Component* hit = ui.hitTest(c.rect.center());
        EXPECT_TRUE(hit && within(&hit->object(), c.object))
            << "a press at the middle of " << path << " reaches " << (hit ? hit->object().path() : std::string("nothing"));
    }
}

}  // namespace testsupport
