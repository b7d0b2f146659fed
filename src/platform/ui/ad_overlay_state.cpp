// AdOverlay's checkpoint: the banners and interstitial on screen, which title comes next, and
// presses begun on an advert, as JSON.
#include <nlohmann/json.hpp>

#include "platform/ui/ad_overlay.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Converts the overlay's state to JSON under "ads" and back, with enums such as a banner's
// position stored as integers. Pointers to titles become indexes into titles_, so the same
// promotion list has to be loaded before restoring. On the way back values are checked into locals
// first and the overlay's fields are assigned last, which leaves the overlay as it was when a
// checkpoint is refused.
json bannerJson(const HouseAdService::Banner& b) { return {{"visible", b.visible}, {"position", static_cast<int>(b.position)}}; }

// Returns false for a missing or malformed entry, and writes out only once both fields have
// passed.
bool readBanner(const json& j, const char* key, HouseAdService::Banner& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object() || !it->contains("visible") || !(*it)["visible"].is_boolean() || !it->contains("position") ||
        !(*it)["position"].is_number_integer())
        return false;
    const int p = (*it)["position"].get<int>();
    // The cast below needs a known value, and this range takes Top as the lowest enumerator and
    // Center as the highest. An enumerator added outside them would be refused until the bounds
    // change.
    if (p < static_cast<int>(BannerPosition::Top) || p > static_cast<int>(BannerPosition::Center)) return false;
    out.visible = (*it)["visible"].get<bool>();
    out.position = static_cast<BannerPosition>(p);
    return true;
}

}  // namespace

void AdOverlay::saveState(json& state) const {
    json captures = json::array();
    for (const auto& [id, c] : captures_) {
        // A capture's title points into titles_, so the subtraction gives its index: the third
        // title is saved as 2. -1 stands for a capture without a title.
        const long long title = c.title ? static_cast<long long>(c.title - titles_.data()) : -1;
        captures.push_back({{"pointer", id}, {"target", static_cast<int>(c.target)}, {"title", title}});
    }
    json out = {{"opened", opened_}, {"was_open", wasOpen_}, {"captures", captures}};
    out["key_closed_frame"] = keyClosedFrame_ ? json(*keyClosedFrame_) : json(nullptr);
    // Without an advert service the three keys are left out; restoreState asks for them only when
    // it has a service itself.
    if (ads_) {
        out["small"] = bannerJson(ads_->smallBanner());
        out["large"] = bannerJson(ads_->largeBanner());
        out["interstitial"] = static_cast<int>(ads_->interstitialSource());
    }
    // Only the "ads" entry is replaced, so whatever else the caller keeps in state stays.
    state["ads"] = std::move(out);
}

bool AdOverlay::restoreState(const json& state, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string("advert state: ") + what;
        return false;
    };
    auto it = state.find("ads");
    if (it == state.end() || !it->is_object()) return fail("missing");
    const json& j = *it;
    // "key_closed_frame" only has to exist here, since null is a legal value; its type is checked
    // further down. The unsigned test on "opened" refuses negative counts before the conversion to
    // size_t.
    if (!j.contains("opened") || !j["opened"].is_number_unsigned() || !j.contains("was_open") || !j["was_open"].is_boolean() ||
        !j.contains("captures") || !j["captures"].is_array() || !j.contains("key_closed_frame"))
        return fail("\"opened\", \"was_open\", \"captures\" or \"key_closed_frame\" is missing or wrong");
    std::map<int, Capture> captures;
    for (const json& c : j["captures"]) {
        if (!c.is_object() || !c.contains("pointer") || !c["pointer"].is_number_integer() || !c.contains("target") ||
            !c["target"].is_number_integer() || !c.contains("title") || !c["title"].is_number_integer())
            return fail("a capture needs \"pointer\", \"target\" and \"title\"");
        const int target = c["target"].get<int>();
        const long long title = c["title"].get<long long>();
        if (target < static_cast<int>(Target::None) || target > static_cast<int>(Target::Panel)) return fail("a capture's target is unknown");
        // With three titles, -1 to 2 pass and 3 is refused. The size is cast to a signed type
        // because comparing -1 with an unsigned size would turn it into a huge number.
        if (title < -1 || title >= static_cast<long long>(titles_.size())) return fail("a capture names a title the promotion list does not have");
        // The stored pointer is good only while titles_ keeps its storage, so the list must not be
        // reloaded under live captures. If a pointer id appears twice, the later entry wins.
        captures[c["pointer"].get<int>()] = Capture{static_cast<Target>(target), title < 0 ? nullptr : &titles_[static_cast<std::size_t>(title)]};
    }
    const json& closed = j["key_closed_frame"];
    if (!closed.is_null() && !closed.is_number_unsigned()) return fail("\"key_closed_frame\" must be a frame or null");
    HouseAdService::Banner small, large;
    int interstitial = 0;
    if (ads_) {
        if (!readBanner(j, "small", small) || !readBanner(j, "large", large) || !j.contains("interstitial") ||
            !j["interstitial"].is_number_integer())
            return fail("the banners or the interstitial are missing or wrong");
        interstitial = j["interstitial"].get<int>();
        if (interstitial < static_cast<int>(InterstitialSource::None) || interstitial > static_cast<int>(InterstitialSource::Second))
            return fail("the interstitial is unknown");
        // The service is changed only after the last check that can fail. A new check belongs
        // above this line, or a refused checkpoint would leave the service restored and the
        // overlay not.
        ads_->restore(small, large, static_cast<InterstitialSource>(interstitial));
    }
    opened_ = j["opened"].get<std::size_t>();
    wasOpen_ = j["was_open"].get<bool>();
    keyClosedFrame_ = closed.is_null() ? std::optional<std::uint64_t>() : std::optional<std::uint64_t>(closed.get<std::uint64_t>());
    captures_ = std::move(captures);
    return true;
}

}  // namespace platform
