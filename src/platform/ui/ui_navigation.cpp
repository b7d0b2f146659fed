// UISystem's focus navigation: the d-pad, the left stick and the arrow keys step a focus
// over the buttons and sliders of menus and panels; A and Enter press it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// A stick step needs it pushed past half way, and back inside before the next one.
constexpr float kStickStep = 0.5f;

bool onNavigableCanvas(const SceneObject& o) {
    const Canvas* c = o.getComponentInParent<Canvas>();
    return c && c->navigation;
}

}  // namespace

std::vector<Component*> UISystem::navigationTargets() const {
    std::vector<Component*> out;
    for (const UiNode& n : nodes_) {
        SceneObject* o = n.object.get();
        if (!o || !o->activeInHierarchy() || n.rect.w <= 1.0f || n.rect.h <= 1.0f || !onNavigableCanvas(*o)) continue;
        Component* target = o->getComponent<Button>();
        if (!target) target = o->getComponent<Slider>();
        if (!target) continue;
        // Only what a press at its centre would reach: nothing covers it and it takes presses.
        if (hitTest(n.rect.center()) == target) out.push_back(target);
    }
    return out;
}

void UISystem::handleNavigation() {
    takenKeys_.clear();
    if (!input_ || keysCaptured_ || (cover_.modal && cover_.modal())) return;

    glm::vec2 dir{0.0f};
    // A key or pad button some button on screen has as its own hotkey stays that button's
    // (the shop's arrows turn its showroom).
    auto hotkeyOfSome = [this](std::string_view key, std::string_view pad) {
        for (const UiNode& n : nodes_) {
            const SceneObject* o = n.object.get();
            const Button* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
            if (!b || !b->enabled()) continue;
            if (!pad.empty() && normalizePadButtonName(b->pad()) == pad) return true;
            for (const std::string& k : b->keys())
                if (!key.empty() && normalizeKeyName(k) == key) return true;
        }
        return false;
    };
    auto pressed = [&](const char* key, const char* pad) {
        return (input_->getKeyDown(key) && !hotkeyOfSome(key, {})) || (input_->getPadButtonDown(pad) && !hotkeyOfSome({}, pad));
    };
    if (pressed("up", "dpup")) dir = {0, -1};
    else if (pressed("down", "dpdown")) dir = {0, 1};
    else if (pressed("left", "dpleft")) dir = {-1, 0};
    else if (pressed("right", "dpright")) dir = {1, 0};
    const glm::vec2 stick = input_->padStick();
    if (dir == glm::vec2(0.0f)) {
        // Screen y is down, the stick's is up.
        if (stick.y >= kStickStep && navStick_.y < kStickStep) dir = {0, -1};
        else if (stick.y <= -kStickStep && navStick_.y > -kStickStep) dir = {0, 1};
        else if (stick.x >= kStickStep && navStick_.x < kStickStep) dir = {1, 0};
        else if (stick.x <= -kStickStep && navStick_.x > -kStickStep) dir = {-1, 0};
    }
    navStick_ = stick;

    // Nothing to step and nothing shown: no need to look over the screen (most frames of play).
    if (dir == glm::vec2(0.0f) && !focusShown_) return;
    const std::vector<Component*> targets = navigationTargets();
    Component* current = navFocus_.get();
    if (current && std::find(targets.begin(), targets.end(), current) == targets.end()) {
        current = nullptr;  // its panel went away or something covers it now
        navFocus_.reset();
        focusShown_ = false;
    }
    auto centreOf = [this](const Component* c) {
        const UiNode* n = nodeOf(*c);
        return n ? n->rect.center() : glm::vec2(0.0f);
    };

    Slider* slider = dynamic_cast<Slider*>(current);
    if (dir != glm::vec2(0.0f) && slider && focusShown_ && dir.y == 0.0f) {
        // Left and right move a focused slider; the keyboard's arrows do that in handleSliderKeys.
        if (input_->getPadButtonDown(dir.x < 0 ? "dpleft" : "dpright") || std::fabs(stick.x) >= kStickStep)
            slider->setValue(slider->value + (dir.x < 0 ? -slider->keyStep : slider->keyStep));
        focus_ = Ref<Component>(slider);
        dir = glm::vec2(0.0f);
    }

    if (dir != glm::vec2(0.0f) && !targets.empty()) {
        Component* next = nullptr;
        if (!current || !focusShown_) {
            // The first step shows the focus where it was, else on the top-left target.
            next = current;
            if (!next) {
                float best = std::numeric_limits<float>::max();
                for (Component* t : targets) {
                    const glm::vec2 c = centreOf(t);
                    if (c.y * 4.0f + c.x < best) best = c.y * 4.0f + c.x, next = t;
                }
            }
        } else {
            // The nearest target that way, favouring the ones straight along it.
            const glm::vec2 from = centreOf(current);
            float best = std::numeric_limits<float>::max();
            for (Component* t : targets) {
                if (t == current) continue;
                const glm::vec2 d = centreOf(t) - from;
                const float along = d.x * dir.x + d.y * dir.y;
                if (along <= 1.0f) continue;
                const float across = std::fabs(d.x * dir.y - d.y * dir.x);
                const float score = along + across * 2.0f;
                if (score < best) best = score, next = t;
            }
            if (!next) next = current;  // nothing further that way
        }
        navFocus_ = Ref<Component>(next);
        focusShown_ = true;
        if (Slider* s = dynamic_cast<Slider*>(next)) focus_ = Ref<Component>(s);
        return;
    }

    if (!focusShown_ || !current) return;
    // Shown, the focus is what the player is looking at: Enter and A are its, whatever else
    // has them as a hotkey.
    const bool enter = input_->getKeyDown("return"), a = input_->getPadButtonDown("a");
    if (!enter && !a) return;
    if (Button* b = dynamic_cast<Button*>(current)) {
        // This press is the focus's: a hotkey on the same key does not fire as well.
        if (enter) takenKeys_.push_back("key:return");
        if (a) takenKeys_.push_back("pad:a");
        click(*b, "focus");
    }
}

}  // namespace platform
