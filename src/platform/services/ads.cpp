// Adverts: banners and full-screen interstitials, drawn by the game's own house-ad renderer.
#include "platform/services/ads.h"

namespace platform {

// Keeps the state of two banners and one interstitial for a renderer to read, and changes it only
// through show, hide, close and restore calls. Show calls ask for reachability first, while hide
// calls work offline too. A separate recorder turns the same calls into text and never asks about
// the network.
HouseAdService::HouseAdService(std::function<Reachability()> reachability)
    : reachability_(std::move(reachability)) {}

// A missing callback counts as offline; calling an empty std::function would throw.
bool HouseAdService::online() const { return reachability_ && reachability_() != Reachability::None; }

void HouseAdService::hideSmallBanner() { small_.visible = false; }

void HouseAdService::hideLargeBanner() { large_.visible = false; }

void HouseAdService::showSmallBanner(BannerPosition position) {
    if (!online()) return;
    // Showing a banner that is already visible moves it. An offline call returns earlier and
    // leaves the banner as it was.
    small_ = {true, position};
}

void HouseAdService::showLargeBanner(BannerPosition position) {
    if (!online()) return;
    large_ = {true, position};
}

void HouseAdService::showInterstitial() { openInterstitial(InterstitialSource::First); }

void HouseAdService::showInterstitial2() { openInterstitial(InterstitialSource::Second); }

// Both sources share this one slot: while First is open, a request for Second is dropped, not
// queued.
void HouseAdService::openInterstitial(InterstitialSource source) {
    // One covers the screen at a time; asking again while it is up changes nothing.
    if (interstitialOpen() || !online()) return;
    interstitial_ = source;
}

void RecordingAdService::showSmallBanner(BannerPosition position) {
    calls_.push_back("showSmallBanner(" + std::string(toString(position)) + ")");
}

void RecordingAdService::showLargeBanner(BannerPosition position) {
    calls_.push_back("showLargeBanner(" + std::string(toString(position)) + ")");
}

std::string_view toString(BannerPosition position) {
    // With no default label, compilers can warn when a new enumerator is not handled here.
    switch (position) {
        case BannerPosition::Top: return "Top";
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::Bottom: return "Bottom";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomRight: return "BottomRight";
        case BannerPosition::Center: return "Center";
    }
    return "Bottom";
}

std::string_view toString(InterstitialSource source) {
    switch (source) {
        case InterstitialSource::None: return "none";
        case InterstitialSource::First: return "first";
        case InterstitialSource::Second: return "second";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "none";
}

}  // namespace platform
