// The game's content rules: per-level arrays, the tags "manager", "Player", "MainCamera", and
// the actions buttons name.
#include "app/content_rules.h"

#include "progress/control_actions.h"
#include "progress/savedkeys.h"

namespace app {

namespace {

using json = nlohmann::json;

// Fields the level controller and its neighbours index by level - 1.
struct PerLevelField {
    const char* type;
    const char* field;
};
constexpr PerLevelField kPerLevel[] = {
    {"levelmanager", "levels"},         {"levelmanager", "targets"}, {"levelmanager", "targetcoins"},
    {"levelmanager", "playerpos"},      {"TimeController", "timeToCompleteLevels"},
    {"missions", "bottomstatements"},
};

void checkPerLevel(const ContentObject& o, std::vector<std::string>& problems) {
    const std::string want = std::to_string(savedkeys::kLevelCount);
    for (const PerLevelField& f : kPerLevel) {
        const json* c = o.component(f.type);
        if (!c) continue;
        const std::string at = o.where() + ": " + f.type + " field \"" + f.field + "\": ";
        auto v = c->find(f.field);
        if (v == c->end())
            problems.push_back(at + "missing; the game reads one entry per level (" + want + ")");
        else if (v->is_array() && v->size() != static_cast<std::size_t>(savedkeys::kLevelCount))
            problems.push_back(at + std::to_string(v->size()) + " entries; the game reads one per level, " + want);
        // Not an array at all: the loader's check names that.
    }
}

// Every entry of a reference list must point at an object with `tag`.
void checkListTags(const ContentFile& file, const ContentObject& owner, const json& component, const char* field, const char* tag,
                   const char* why, std::vector<std::string>& problems) {
    auto list = component.find(field);
    if (list == component.end() || !list->is_array()) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ContentObject* target = file.byRef(owner, (*list)[i]);
        if (!target || target->tag() == tag) continue;  // a dangling "#id" is the loader's to name
        const std::string has = target->tag().empty() ? "untagged" : "tagged \"" + target->tag() + "\"";
        problems.push_back(target->where() + ": field \"tag\": " + has + ", but levelmanager field \"" + field + "\"[" +
                           std::to_string(i) + "] on " + owner.path + " needs \"" + tag + "\" (" + why + ")");
    }
}

void checkTags(const ContentFile& file, std::vector<std::string>& problems) {
    // Only the scene's own tree: templates are copied into it and have no controller of their own.
    const ContentObject* firstManager = nullptr;
    bool hasMainCamera = false;
    std::vector<const ContentObject*> walkers;
    for (const ContentObject& o : file.objects) {
        if (o.tree != 0) continue;
        if (o.tag() == "MainCamera") hasMainCamera = true;
        if (o.component("ThirdPersonUserControl")) walkers.push_back(&o);
        if (o.tag() == "manager") {
            if (firstManager)
                problems.push_back(o.where() + ": field \"tag\": a second object tagged \"manager\" (the first is " + firstManager->path +
                                   "); the level controller is found by this tag, so only one may carry it");
            else
                firstManager = &o;
        }
        const json* controller = o.component("levelmanager");
        if (!controller) continue;
        if (o.tag() != "manager")
            problems.push_back(o.where() + ": field \"tag\": the object of levelmanager must be tagged \"manager\" (the combat layer finds the level controller by it)");
        checkListTags(file, o, *controller, "players", "Player", "fall zones, targets and damage know the player by it", problems);
        checkListTags(file, o, *controller, "cameras", "MainCamera", "the view is the camera so tagged with the highest depth", problems);
    }
    if (!hasMainCamera)
        for (const ContentObject* w : walkers)
            problems.push_back(w->where() + ": ThirdPersonUserControl: no object of the scene is tagged \"MainCamera\" (the walking forms steer relative to it)");
}

// A button of an action the game has not would answer no key at all once rebound.
void checkActions(const ContentObject& o, std::vector<std::string>& problems) {
    for (const char* type : {"Button", "TouchButton"}) {
        const json* c = o.component(type);
        if (!c) continue;
        auto a = c->find("action");
        if (a == c->end() || !a->is_string() || a->get<std::string>().empty()) continue;
        bool known = false;
        for (const platform::ActionBinding& b : controlactions::defaults()) known = known || b.name == a->get<std::string>();
        if (!known)
            problems.push_back(o.where() + ": " + type + " field \"action\": \"" + a->get<std::string>() +
                               "\" is no action of the game (src/progress/control_actions.cpp lists them)");
    }
}

}  // namespace

void checkGameRules(const ContentFile& file, bool levelScene, std::vector<std::string>& problems) {
    if (levelScene)
        for (const ContentObject& o : file.objects) checkPerLevel(o, problems);
    for (const ContentObject& o : file.objects) checkActions(o, problems);
    checkTags(file, problems);
}

}  // namespace app
