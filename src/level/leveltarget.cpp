// leveltarget: watching a unit or a building go, and counting it once.
#include "level/leveltarget.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "combat/DamageManager.h"
#include "level/levelmanager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

void leveltarget::registerType(platform::Registry& r) {
    r.add<leveltarget>("leveltarget").field("target", &leveltarget::target);
}

namespace {

bool dying(const platform::SceneObject& o) {
    const DamageManager* d = o.getComponent<DamageManager>();
    return d && d->dying();
}

std::vector<platform::Ref<leveltarget>>& enabledTargets() {
    static std::vector<platform::Ref<leveltarget>> list;
    return list;
}

}  // namespace

const std::vector<platform::Ref<leveltarget>>& leveltarget::inPlay() { return enabledTargets(); }

platform::SceneObject* leveltarget::watched() const { return watchesOther_ || target ? target.get() : &object(); }

void leveltarget::onStart() { watchesOther_ = static_cast<bool>(target); }

void leveltarget::onEnable() {
    auto& list = enabledTargets();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const platform::Ref<leveltarget>& t) { return !t || t.get() == this; }),
               list.end());
    list.emplace_back(this);
}

void leveltarget::onLateFrame() {
    if (counted_) return;
    if (!watchesOther_) {
        if (dying(object())) count("destroyed");
        return;
    }
    platform::SceneObject* t = target.get();
    if (!t) {
        if (seen_) count("removed");
        return;
    }
    if (t->activeInHierarchy() && !dying(*t)) {
        seen_ = true;
        return;
    }
    // Once in play: a death, or a building that has fallen (broken buildings are switched off).
    if (seen_ || dying(*t)) count(dying(*t) ? "destroyed" : "down");
}

void leveltarget::onDisable() {
    auto& list = enabledTargets();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const platform::Ref<leveltarget>& t) { return !t || t.get() == this; }),
               list.end());
    // A unit carrying its own leveltarget is switched off in the moment it dies.
    if (!counted_ && !watchesOther_ && dying(object())) count("destroyed");
}

namespace {

// The marks a watched target carries to show it is one (a roof mark, tagged like every target):
// once it has counted they go for good, or a building standing again would show a target done.
void takeDownMarks(platform::SceneObject& o) {
    for (platform::SceneObject* c : o.children()) {
        if (c->compareTag("Extra")) c->setActive(false);
        takeDownMarks(*c);
    }
}

}  // namespace

void leveltarget::count(const char* how) {
    counted_ = true;
    platform::SceneObject* t = watchesOther_ ? target.get() : &object();
    if (watchesOther_ && t) takeDownMarks(*t);
    scene().engine().trace("target", [&](nlohmann::json& line) {
        line["event"] = how;
        line["target"] = t ? t->path() : std::string();
        line["counter"] = object().path();
    });
    if (levelmanager* lm = levelmanager::instance.get())
        lm->countfunt();
    else
        platform::diag::warn("leveltarget", "'" + object().path() + "': no level controller to count the target; step skipped");
}
