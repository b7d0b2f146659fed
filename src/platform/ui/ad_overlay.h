// AdOverlay: draws the house adverts (banners, interstitial) over every canvas and takes the
// presses meant for them; AdTester: a component that lets a button ask for adverts.
//
// Wiring: add it after the UISystem (it reads the same frame's pointers and keys, and it
// installs itself as the UI's cover so presses on an advert never reach the UI below). In
// window runs call draw() from an overlay drawer layered above the UI's.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/services/ads.h"
#include "platform/ui/ad_overlay_promotion.h"
#include "platform/ui/enum_codec.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class InputSystem;
class UISystem;

// The advert sizes in reference pixels of the 1280x720 UI layout.
inline constexpr glm::vec2 kAdReference{1280.0f, 720.0f};
inline constexpr glm::vec2 kSmallBannerSize{320.0f, 50.0f};
inline constexpr glm::vec2 kLargeBannerSize{300.0f, 250.0f};

// Where a banner of `size` reference pixels sits on a screen, scaled like the UI.
Rect bannerRect(glm::vec2 size, BannerPosition position, glm::vec2 screen);

// The parts of an interstitial on a screen (window pixels).
struct InterstitialLayout {
    Rect screen;  // the whole panel: every press inside it is the advert's
    Rect card;
    Rect icon;
    Rect title;
    Rect blurb;
    Rect action;  // "Play now": opens the title's link
    Rect close;
};
// The interstitial laid out for a screen.
InterstitialLayout interstitialLayout(glm::vec2 screen);

class AdOverlay : public EngineSystem {
public:
    // What is on screen now; titles point into the promotion list.
    struct View {
        std::optional<Rect> smallBanner;
        const HouseTitle* smallTitle = nullptr;
        std::optional<Rect> largeBanner;
        const HouseTitle* largeTitle = nullptr;
        std::optional<InterstitialLayout> interstitial;
        const HouseTitle* interstitialTitle = nullptr;
    };
    // What a press lands on.
    enum class Target { None, SmallBanner, LargeBanner, Close, Action, Panel };

    // ads null: no advertising (--no-ads), nothing is ever drawn or hit. input and ui may be
    // null (then only code drives it); the overlay covers ui while it lives.
    AdOverlay(HouseAdService* ads, InputSystem* input, UISystem* ui);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Seconds each title stays on a banner before the next one (real time).
    double rotateSeconds = 6.0;

    // Reads the titles to promote; false with a message naming the file (no titles then).
    bool loadPromotion(const std::filesystem::path& file, std::string* error);
    // Replaces the titles to promote.
    void setPromotion(std::vector<HouseTitle> titles) { titles_ = std::move(titles); }
    // The titles being promoted.
    const std::vector<HouseTitle>& titles() const { return titles_; }

    // Fixes the screen size in pixels; otherwise the UI's screen size (else 1280x720) is used.
    void setScreenSize(glm::vec2 size) { screen_ = size; }
    glm::vec2 screenSize() const;

    // What is drawn now (empty without a service, offline, or without titles).
    View view() const;
    // What a press at p lands on (None: it goes on to the UI).
    Target targetAt(glm::vec2 p) const;
    // True when a press at p is the adverts' and must not reach the UI.
    bool takesPointer(glm::vec2 p) const { return targetAt(p) != Target::None; }
    // True while keys belong to the adverts (an interstitial is up, or was closed by a key this frame).
    bool modal() const;

    // Draws the adverts through ImGui's background draw list, after the UI. Needs a live ImGui frame.
    void draw(Engine& engine);

    void frameBegin(Engine& engine) override;
    // What the adverts show and the presses begun on them, under "ads" (ad_overlay_state.cpp).
    void saveState(nlohmann::json& state) const override;
    bool restoreState(const nlohmann::json& state, std::string* error) override;

private:
    struct Capture {
        Target target = Target::None;
        const HouseTitle* title = nullptr;  // what was shown where the press began
    };

    HouseAdService* ads_;
    InputSystem* input_;
    std::vector<HouseTitle> titles_;
    UISystem* ui_;
    std::optional<glm::vec2> screen_;
    double now_ = 0.0;            // real seconds, for the banner rotation
    std::size_t opened_ = 0;      // interstitials seen so far: each shows the next title
    bool wasOpen_ = false;
    std::optional<std::uint64_t> keyClosedFrame_;  // the frame a key closed the interstitial
    std::map<int, Capture> captures_;  // by pointer id
    std::shared_ptr<bool> alive_;

    void handlePointers(Engine& engine);
    void handleKeys(Engine& engine);
    void activate(Engine& engine, const Capture& capture);
    void close(Engine& engine, std::string_view source);
    void openLink(Engine& engine, const HouseTitle& title, std::string_view from);
};

// Lets content ask for adverts from a button: {"target": "#ads", "op": "ShowSmallBanner"}.
// Every call goes to the engine's advert service (none with --no-ads: nothing happens).
class AdTester : public Component {
public:
    BannerPosition smallPosition = BannerPosition::Top;
    BannerPosition largePosition = BannerPosition::TopLeft;

    void ShowSmallBanner();
    void HideSmallBanner();
    void ShowLargeBanner();
    void HideLargeBanner();
    void ShowInterstitial();
    void ShowInterstitial2();

private:
    AdService* service() const;
};

struct BannerPositionNames {
    static constexpr std::array<std::pair<std::string_view, BannerPosition>, 7> table() {
        return {{{"top", BannerPosition::Top},
                 {"topLeft", BannerPosition::TopLeft},
                 {"topRight", BannerPosition::TopRight},
                 {"bottom", BannerPosition::Bottom},
                 {"bottomLeft", BannerPosition::BottomLeft},
                 {"bottomRight", BannerPosition::BottomRight},
                 {"center", BannerPosition::Center}}};
    }
};
template <> struct FieldCodec<BannerPosition> : EnumCodec<BannerPosition, BannerPositionNames> {};

// Registers AdTester (registerUiTypes calls it).
void registerAdTypes(class Registry& registry);

}  // namespace platform
