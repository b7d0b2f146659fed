// Adverts: banners and full-screen interstitials, drawn by the game's own house-ad renderer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/network.h"

namespace platform {

enum class BannerPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };

// Which call opened the interstitial on screen.
enum class InterstitialSource { None, First, Second };

// Where the game asks for adverts. The engine holds it by pointer, null with --no-ads.
class AdService {
public:
    virtual ~AdService() = default;
    // Hides the small banner.
    virtual void hideSmallBanner() = 0;
    // Hides the large banner.
    virtual void hideLargeBanner() = 0;
    // Shows the small banner at position.
    virtual void showSmallBanner(BannerPosition position) = 0;
    // Shows the large banner at position.
    virtual void showLargeBanner(BannerPosition position) = 0;
    // Opens a full-screen interstitial from the first source.
    virtual void showInterstitial() = 0;
    // Opens a full-screen interstitial from the second source.
    virtual void showInterstitial2() = 0;
};

// The real adverts: our own house ads. Keeps what is on screen for the renderer to draw, and
// shows nothing while the network is unreachable (an advert that cannot load never appears).
class HouseAdService : public AdService {
public:
    struct Banner {
        bool visible = false;
        BannerPosition position = BannerPosition::Bottom;
    };

    // reachability is asked on every show call.
    explicit HouseAdService(std::function<Reachability()> reachability);

    void hideSmallBanner() override;
    void hideLargeBanner() override;
    void showSmallBanner(BannerPosition position) override;
    void showLargeBanner(BannerPosition position) override;
    void showInterstitial() override;
    void showInterstitial2() override;

    // The small banner as it should be drawn.
    const Banner& smallBanner() const { return small_; }
    // The large banner as it should be drawn.
    const Banner& largeBanner() const { return large_; }
    // True while an interstitial covers the screen.
    bool interstitialOpen() const { return interstitial_ != InterstitialSource::None; }
    // Which source opened the interstitial on screen (None when closed).
    InterstitialSource interstitialSource() const { return interstitial_; }
    // The player closed the interstitial.
    void closeInterstitial() { interstitial_ = InterstitialSource::None; }
    // Puts back what was on screen (a recording's checkpoint), with no call traced or asked of the network.
    void restore(const Banner& small, const Banner& large, InterstitialSource interstitial) {
        small_ = small;
        large_ = large;
        interstitial_ = interstitial;
    }

private:
    bool online() const;
    void openInterstitial(InterstitialSource source);

    std::function<Reachability()> reachability_;
    Banner small_;
    Banner large_;
    InterstitialSource interstitial_ = InterstitialSource::None;
};

// Records every call in order as text, e.g. "showSmallBanner(Top)", for tests.
class RecordingAdService : public AdService {
public:
    void hideSmallBanner() override { calls_.emplace_back("hideSmallBanner"); }
    void hideLargeBanner() override { calls_.emplace_back("hideLargeBanner"); }
    void showSmallBanner(BannerPosition position) override;
    void showLargeBanner(BannerPosition position) override;
    void showInterstitial() override { calls_.emplace_back("showInterstitial"); }
    void showInterstitial2() override { calls_.emplace_back("showInterstitial2"); }

    // Every call so far, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

// "Top", "TopLeft", ...
std::string_view toString(BannerPosition position);
// "none", "first" or "second".
std::string_view toString(InterstitialSource source);

}  // namespace platform
