// The star-rating panel.
#include "frontend/feedback.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/ui/image.h"

// Turns a pressed star into a lit row and decides what follows. Enabling clears the stars and
// hides the OK object, so each opening starts blank; starfeedback then repaints the row and either
// closes the panel or shows OK. Opening the store is a separate operation that no rating here
// triggers.
void feedback::registerType(platform::Registry& r) {
    r.add<feedback>("feedback")
        .field("stars", &feedback::stars)
        .field("ok", &feedback::ok)
        .field("storeurl", &feedback::storeurl)
        .op("starfeedback", &feedback::starfeedback)
        .op("OpenStore", &feedback::OpenStore);
}

void feedback::onEnable() {
    for (const auto& star : stars)
        if (star) star->setEnabled(false);
    if (ok) ok->setActive(false);
}

void feedback::starfeedback(int starindex) {
    for (const auto& star : stars)
        if (star) star->setEnabled(false);
    // Star 3 lights entries 0 to 2; the size test keeps a number above the list from reading past
    // its end.
    for (int k = 0; k < starindex && k < static_cast<int>(stars.size()); ++k)
        if (stars[k]) stars[k]->setEnabled(true);
    if (starindex > static_cast<int>(stars.size()))
        platform::diag::warn("feedback", "star " + std::to_string(starindex) + " of " + std::to_string(stars.size()));

    // Closing returns before OK is shown; a number of 3 or less, 0 included, falls through to it.
    if (starindex >= 4) {
        platform::DebugLog::line("Review Given!!!");
        object().setActive(false);
        return;
    }
    if (ok) ok->setActive(true);
}

void feedback::OpenStore() {
    const auto& services = platform::engine().services();
    if (!services.network || services.network->reachability() == platform::Reachability::None) return;
    if (services.url) services.url->open(storeurl);  // the service refuses anything but http/https
}
