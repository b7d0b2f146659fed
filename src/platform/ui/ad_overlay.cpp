// AdOverlay: advert layout, what is on screen, and the presses and keys the adverts take.
#include "platform/ui/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/log.h"
#include "platform/services/url.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// Works out which house adverts are on screen and where, and claims the presses and keys that
// belong to them. view() combines the service's state, the clock and the title list into rects and
// titles, and both drawing and hit testing read it. Each frameBegin updates the clock and the
// interstitial count, then handles pointers, then keys. A press is remembered in captures_ when it
// goes down and acts when it comes up, while the cover installed by the constructor keeps the UI
// from taking the same input.
float adScale(glm::vec2 screen) { return canvasScaleFactor(screen, kAdReference, ScaleMode::Fit); }

// A rect given in reference pixels from an origin, scaled to window pixels.
Rect scaled(glm::vec2 origin, float s, float x, float y, float w, float h) {
    return {origin.x + x * s, origin.y + y * s, w * s, h * s};
}

}  // namespace

// The size is scaled first, so right, bottom and centre offsets use real pixels. On a 1920x1080
// screen the scale is 1.5: a 320x50 banner becomes 480x75, and at Bottom it lands at x 720, y
// 1005.
Rect bannerRect(glm::vec2 size, BannerPosition position, glm::vec2 screen) {
    const glm::vec2 px = size * adScale(screen);
    const float left = 0.0f, centreX = (screen.x - px.x) * 0.5f, right = screen.x - px.x;
    const float top = 0.0f, centreY = (screen.y - px.y) * 0.5f, bottom = screen.y - px.y;
    glm::vec2 at{centreX, top};
    switch (position) {
        case BannerPosition::Top: at = {centreX, top}; break;
        case BannerPosition::TopLeft: at = {left, top}; break;
        case BannerPosition::TopRight: at = {right, top}; break;
        case BannerPosition::Bottom: at = {centreX, bottom}; break;
        case BannerPosition::BottomLeft: at = {left, bottom}; break;
        case BannerPosition::BottomRight: at = {right, bottom}; break;
        case BannerPosition::Center: at = {centreX, centreY}; break;
    }
    return {at.x, at.y, px.x, px.y};
}

InterstitialLayout interstitialLayout(glm::vec2 screen) {
    const float s = adScale(screen);
    const glm::vec2 cardSize{800.0f, 440.0f};
    // Centres the scaled card; at 1280x720 its corner is at 240, 140, and the parts below are
    // offsets from that corner.
    const glm::vec2 card = (screen - cardSize * s) * 0.5f;
    InterstitialLayout l;
    l.screen = {0.0f, 0.0f, screen.x, screen.y};
    l.card = scaled(card, s, 0, 0, cardSize.x, cardSize.y);
    l.icon = scaled(card, s, 40, 40, 220, 220);
    l.title = scaled(card, s, 300, 48, 460, 64);
    l.blurb = scaled(card, s, 300, 124, 460, 170);
    l.action = scaled(card, s, 300, 336, 260, 64);
    // The close button sits in the screen's corner, where players look for it.
    l.close = scaled({screen.x, 0.0f}, s, -20 - 56, 20, 56, 56);
    return l;
}

AdOverlay::AdOverlay(HouseAdService* ads, InputSystem* input, UISystem* ui)
    : ads_(ads), input_(input), ui_(ui), alive_(std::make_shared<bool>(true)) {
    if (!ui_) return;
    // The engine may tear its systems down in any order: the cover checks we still exist.
    const std::weak_ptr<bool> alive = alive_;
    ui_->setCover(UISystem::Cover{
        [this, alive](glm::vec2 p) { return alive.lock() && takesPointer(p); },
        [this, alive] { return alive.lock() && modal(); },
    });
}

// Drops alive_, the only lasting strong reference, so the cover callbacks left in the UI answer
// false without touching this object.
AdOverlay::~AdOverlay() = default;

bool AdOverlay::loadPromotion(const std::filesystem::path& file, std::string* error) {
    return platform::loadPromotion(file, titles_, error);
}

glm::vec2 AdOverlay::screenSize() const {
    if (screen_) return *screen_;
    return ui_ ? ui_->screenSize() : kAdReference;
}

AdOverlay::View AdOverlay::view() const {
    View v;
    if (!ads_ || titles_.empty()) return v;
    const glm::vec2 screen = screenSize();
    const std::size_t n = titles_.size();
    // Counts the whole rotation periods elapsed: at 13 seconds with 6 per title the slot is 2, so
    // with three titles the small banner shows index 2 and the large one index 0. A rotateSeconds
    // of zero or less holds slot 0, and a negative clock is clamped because it can't be converted
    // to an unsigned slot.
    const auto slot = static_cast<std::size_t>(rotateSeconds > 0.0 ? std::floor(std::max(0.0, now_) / rotateSeconds) : 0.0);
    if (ads_->smallBanner().visible) {
        v.smallBanner = bannerRect(kSmallBannerSize, ads_->smallBanner().position, screen);
        v.smallTitle = &titles_[slot % n];
    }
    if (ads_->largeBanner().visible) {
        v.largeBanner = bannerRect(kLargeBannerSize, ads_->largeBanner().position, screen);
        v.largeTitle = &titles_[(slot + 1) % n];  // a different title from the small banner's
    }
    if (ads_->interstitialOpen()) {
        v.interstitial = interstitialLayout(screen);
        // Not yet seen at a frame begin: it is the next one.
        v.interstitialTitle = &titles_[(wasOpen_ ? opened_ - 1 : opened_) % n];
    }
    return v;
}

AdOverlay::Target AdOverlay::targetAt(glm::vec2 p) const {
    const View v = view();
    if (v.interstitial) {
        if (v.interstitial->close.contains(p)) return Target::Close;
        if (v.interstitial->action.contains(p)) return Target::Action;
        return Target::Panel;  // it covers the screen: nothing under it is pressed
    }
    // The small banner is drawn over the large one.
    if (v.smallBanner && v.smallBanner->contains(p)) return Target::SmallBanner;
    if (v.largeBanner && v.largeBanner->contains(p)) return Target::LargeBanner;
    return Target::None;
}

// An interstitial without titles doesn't count, since view() shows nothing for it and frameBegin
// closes it.
bool AdOverlay::modal() const {
    if (ads_ && ads_->interstitialOpen() && !titles_.empty()) return true;
    // Escape that closed it this frame must not also press a button below.
    return keyClosedFrame_ && Engine::hasCurrent() && engine().time().frameCount() == *keyClosedFrame_;
}

void AdOverlay::frameBegin(Engine& engine) {
    now_ = engine.time().realTime();
    if (ads_ && ads_->interstitialOpen() && titles_.empty()) {
        // Nothing to show: an advert that cannot load never covers the game.
        close(engine, "no titles");
    }
    const bool open = ads_ && ads_->interstitialOpen();
    // Counts only the change from closed to open. The first interstitial uses index 0 before this
    // runs, because opened_ is 0, and index 0 afterwards, because view() then subtracts one from
    // 1; the title doesn't jump while it is up.
    if (open && !wasOpen_) ++opened_;
    wasOpen_ = open;
    handlePointers(engine);
    handleKeys(engine);
}

void AdOverlay::handlePointers(Engine& engine) {
    if (!input_) return;
    for (const PointerSample& s : input_->pointerSamples()) {
        switch (s.kind) {
            case PointerSample::Kind::Down: {
                // A repeated Down for a pointer already held keeps the first capture until its Up
                // arrives.
                if (captures_.count(s.id)) break;
                const Target t = targetAt(s.position);
                if (t == Target::None) break;
                const View v = view();
                const HouseTitle* title = t == Target::SmallBanner   ? v.smallTitle
                                          : t == Target::LargeBanner ? v.largeTitle
                                                                     : v.interstitialTitle;
                // The title is stored now because the banner may rotate before the release:
                // pressed at 5.9 seconds and released at 6.1, it still opens the title that was
                // pressed.
                captures_[s.id] = Capture{t, title};
                break;
            }
            case PointerSample::Kind::Move: break;
            case PointerSample::Kind::Up: {
                const auto it = captures_.find(s.id);
                if (it == captures_.end()) break;
                // Copied because the erase destroys the entry. The capture ends even when the
                // release lands elsewhere, so the next Down with this id starts afresh.
                const Capture c = it->second;
                captures_.erase(it);
                // Like a button: it acts when released over what was pressed.
                if (targetAt(s.position) == c.target) activate(engine, c);
                break;
            }
        }
    }
}

void AdOverlay::handleKeys(Engine& engine) {
    // If a pointer closed the interstitial earlier in this frame, this returns and the key isn't
    // used up on it.
    if (!input_ || !ads_ || !ads_->interstitialOpen()) return;
    const bool escape = input_->getKeyDown("escape");
    if (!escape && !input_->getPadButtonDown("b")) return;
    close(engine, escape ? "escape" : "pad");
    // Set only for closes by key or pad, so modal() stays true for the rest of this frame.
    keyClosedFrame_ = engine.time().frameCount();
}

void AdOverlay::activate(Engine& engine, const Capture& capture) {
    switch (capture.target) {
        case Target::SmallBanner:
            if (capture.title) openLink(engine, *capture.title, "smallBanner");
            break;
        case Target::LargeBanner:
            if (capture.title) openLink(engine, *capture.title, "largeBanner");
            break;
        case Target::Action:
            if (capture.title) openLink(engine, *capture.title, "interstitial");
            close(engine, "action");
            break;
        case Target::Close: close(engine, "pointer"); break;
        case Target::Panel:
        case Target::None: break;
    }
}

void AdOverlay::close(Engine& engine, std::string_view source) {
    if (!ads_) return;
    ads_->closeInterstitial();
    // Lets an interstitial reopened before the next frameBegin count as a new one and move on to
    // the next title.
    wasOpen_ = false;
    engine.trace("advert", [&](nlohmann::json& o) {
        o["call"] = "closeInterstitial";
        o["source"] = std::string(source);
    });
}

void AdOverlay::openLink(Engine& engine, const HouseTitle& title, std::string_view from) {
    // Traced before the opener is looked up, so the trace records the request even when no link
    // can be opened.
    engine.trace("advert", [&](nlohmann::json& o) {
        o["call"] = "openTitle";
        o["title"] = title.name;
        o["from"] = std::string(from);
    });
    UrlOpener* url = engine.services().url;
    if (!url) {
        diag::warn("ads", "no link opener: " + printableUrl(title.url) + " not opened");
        return;
    }
    url->open(title.url);  // it checks the link and reports a refusal itself
}

}  // namespace platform
