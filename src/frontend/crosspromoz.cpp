// Cross-promotion: a rotating pair of icons and their game links.
#include "frontend/crosspromoz.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/ui/image.h"
#include "platform/core/list_entry.h"

// Shows two promotion icons at a time and opens the link of the one pressed. Each enabling runs
// iconshow, which picks a pair of indices, puts those sprites into the two slots, starts the
// animation and moves on by one. The pair stays in first and second, which the press handlers pass
// to openGame, so a press opens the link of the icon on display even though current has already
// advanced.
void crosspromoz::registerType(platform::Registry& r) {
    r.add<crosspromoz>("crosspromoz")
        .field("icons", &crosspromoz::icons)
        .field("placeholder", &crosspromoz::placeholder)
        .field("current", &crosspromoz::current)
        .field("gameurls", &crosspromoz::gameurls)
        .op("iconshow", &crosspromoz::iconshow)
        .op("iconpres1", &crosspromoz::iconpres1)
        .op("iconpres2", &crosspromoz::iconpres2);
}

namespace {

void showIcon(const std::vector<platform::ObjectRef>& slots, std::size_t slot, const std::vector<std::string>& icons,
              int icon) {
    platform::SceneObject* placed = platform::objectAt(slots, static_cast<long long>(slot), "crosspromoz", "placeholder");
    const std::string* sprite = platform::listEntry(icons, icon, "crosspromoz", "icons");
    // Without a slot or a sprite the step is skipped and the slot keeps the image it had, as slot
    // 1 does when only one icon is authored.
    if (!placed || !sprite) return;
    if (auto* image = placed->getComponent<platform::UiImage>()) image->sprite = *sprite;
}

}  // namespace

void crosspromoz::onEnable() { iconshow(); }

void crosspromoz::iconshow() {
    first = current;
    second = current + 1;
    // The last icon is never paired with the first: wrap before running off the end.
    if (current > static_cast<int>(icons.size()) - 2) {
        // With four icons the pairs run 0-1, 1-2, 2-3; current is then 3, above 4 - 2, so the next
        // showing starts again at 0-1.
        current = 0;
        first = 0;
        second = 1;
    }
    showIcon(placeholder, 0, icons, first);
    showIcon(placeholder, 1, icons, second);
    if (auto* animator = object().getComponent<platform::Animator>()) animator->play("crosspromo");
    current = current + 1;
}

void crosspromoz::iconpres1() { openGame(first); }
void crosspromoz::iconpres2() { openGame(second); }

void crosspromoz::openGame(int index) {
    const auto& services = platform::engine().services();
    if (!services.network || services.network->reachability() == platform::Reachability::None) return;
    const std::string* link = platform::listEntry(gameurls, index, "crosspromoz", "gameurls");
    if (link && services.url) services.url->open(*link);  // the service refuses anything but http/https
}
