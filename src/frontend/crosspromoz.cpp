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
    if (slot >= slots.size() || !slots[slot]) {
        platform::diag::warn("crosspromoz", "no icon slot " + std::to_string(slot));
        return;
    }
    if (icon < 0 || static_cast<std::size_t>(icon) >= icons.size()) {
        platform::diag::warn("crosspromoz", "no icon " + std::to_string(icon));
        return;
    }
    if (auto* image = slots[slot]->getComponent<platform::UiImage>()) image->sprite = icons[icon];
}

}  // namespace

void crosspromoz::onEnable() { iconshow(); }

void crosspromoz::iconshow() {
    first = current;
    second = current + 1;
    // The last icon is never paired with the first: wrap before running off the end.
    if (current > static_cast<int>(icons.size()) - 2) {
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
    if (index < 0 || static_cast<std::size_t>(index) >= gameurls.size()) {
        platform::diag::warn("crosspromoz", "no link for icon " + std::to_string(index));
        return;
    }
    if (services.url) services.url->open(gameurls[index]);  // the service refuses anything but http/https
}
