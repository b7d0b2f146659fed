// WeaponFixture: the combat scene of DamageFixture with animation and a UI system (for the
// crosshair), plus builders for projectile templates, launchers and armed units, and read-outs
// of the shots fired and the projectiles in flight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/Damage.h"
#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"
#include "damage_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/ui/ui_system.h"

namespace combattest {

// A projectile: a weightless sphere flying on its body, with a Damage of the given fields
// (null: no damage behaviour at all).
inline json projectile(const std::string& name, json damage = json::object(), const std::string& tag = "Projectile",
                       float radius = 0.15f) {
    json p = {{"name", name}, {"tag", tag}};
    json comps = json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 0.2}},
                              {{"type", "SphereCollider"}, {"radius", radius}}});
    if (!damage.is_null()) {
        damage["type"] = "Damage";
        comps.push_back(damage);
    }
    p["components"] = comps;
    return p;
}

// A launcher object with its audio source.
inline json launcher(const std::string& name, json fields, glm::vec3 p = {0, 0, 0}, bool active = true) {
    json l = at(name, p, active);
    fields["type"] = "WeaponLauncher";
    l["components"] = json::array({fields, {{"type", "AudioSource"}}});
    return l;
}

// A target: a 2 m box with hit points, tagged as asked.
inline json target(const std::string& name, const std::string& tag, glm::vec3 p, int hp = 1000) {
    json t = unit(name, tag, {{"HP", hp}}, p);
    t["components"].push_back({{"type", "BoxCollider"}, {"size", {2, 2, 2}}});
    return t;
}

// A shot authored in the scene: a projectile in flight from `p` at velocity `v`.
inline json shot(const std::string& name, json damage, glm::vec3 p, glm::vec3 v, const std::string& tag = "Projectile",
                 float radius = 0.15f) {
    json s = projectile(name, std::move(damage), tag, radius);
    s["position"] = {p.x, p.y, p.z};
    s["components"][0]["velocity"] = {v.x, v.y, v.z};
    return s;
}

// A 4 m "building" (or any tag) that breaks into a one-piece debris template "debris".
inline json building(const std::string& name, const std::string& tag, glm::vec3 p, bool breakable = true) {
    json b = at(name, p);
    b["tag"] = tag;
    b["components"] = json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 4}}}});
    if (breakable) b["components"].push_back({{"type", "BuildingDamage"}, {"BuildingParts", "debris"}});
    return b;
}
inline json debrisTemplate() {
    return {{"name", "Debris"},
            {"components", json::array({{{"type", "Rigidbody"}, {"mass", 50}}, {{"type", "BoxCollider"}}})}};
}
// An impact effect: a plain marker object.
inline json sparkTemplate() { return {{"name", "Spark"}}; }

class WeaponFixture : public DamageFixture {
protected:
    platform::UISystem* ui = nullptr;
    std::vector<std::string> warnings;  // "tag: message"

    void SetUp() override {
        DamageFixture::SetUp();
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        ui = &engine->addSystem(std::make_unique<platform::UISystem>());
        ui->setScreenSize({1280, 720});
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view message) {
            warnings.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        platform::diag::setObserver(nullptr);
        DamageFixture::TearDown();
    }

    // The base scene with these objects and templates added.
    json sceneWith(std::initializer_list<json> objects, json templates = json::object()) {
        json s = baseScene();
        for (const json& o : objects) s["objects"].push_back(o);
        for (auto& [k, v] : templates.items()) s["templates"][k] = v;
        return s;
    }

    int warningsTagged(const std::string& tag) const {
        int n = 0;
        for (const std::string& w : warnings) n += w.rfind(tag + ":", 0) == 0;
        return n;
    }

    // Root objects of that name now in the scene (projectiles in flight).
    int countNamed(const std::string& name) const {
        int n = 0;
        for (platform::SceneObject* r : engine->scene().roots()) n += r->name() == name && !r->destroyPending();
        return n;
    }
    std::vector<platform::SceneObject*> named(const std::string& name) const {
        std::vector<platform::SceneObject*> out;
        for (platform::SceneObject* r : engine->scene().roots())
            if (r->name() == name && !r->destroyPending()) out.push_back(r);
        return out;
    }

    // Shots traced so far by the launcher at `path` ("" for every launcher).
    int shots(const std::string& path = "") {
        int n = 0;
        for (const json& j : combatLines("shot")) n += path.empty() || j.value("launcher", "") == path;
        return n;
    }
    // The "sound" lines of a clip.
    int sounds(const std::string& clip) {
        int n = 0;
        for (const json& j : traced("sound")) n += j.value("clip", "") == clip;
        return n;
    }

    bool shown(const std::string& path) { return any(path) && any(path)->activeInHierarchy(); }
    WeaponLauncher& launcherAt(const std::string& path) { return comp<WeaponLauncher>(path); }
};

}  // namespace combattest
