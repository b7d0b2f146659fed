// AttractMode: the main menu's demo. When the main panel has been left untouched for a while
// (30 s by default) it loads the gameplay scene on the level the player has reached (the
// highest unlocked one) and lets the autoplay bot play it behind a "press any key" banner. Any
// key, click, touch or pad button (or the stick) brings the main menu back, as does the level's
// end panel after a few seconds.
//
// Nothing of a round is kept: while it lasts the engine's store is a ScratchStore over the
// saved progress (the level chosen, the bot's coins, unlocks, stars and best times stay in
// memory and are dropped with it), analytics events go to a sink that is thrown away, and the
// statics that outlive scenes are put back as they were when the round began.
//
// Wiring (the app): add it where the bot sits, after the input and before the UISystem (a
// round's bot is its own, so the app adds no Autoplay system for it). Draw the banner from an
// overlay drawer in window runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/services/analytics.h"
#include "platform/ui/notice_line.h"

namespace platform {
class InputSystem;
class UISystem;
}  // namespace platform

namespace autoplay {
class Autoplay;
class ScratchStore;
}  // namespace autoplay

struct AttractSettings {
    double idleSeconds = 30.0;      // untouched on the main panel before a round; <= 0: never
    double endPanelSeconds = 4.0;   // real seconds the round's end panel shows before the menu returns
    double endFallbackSeconds = 20.0;  // real seconds after the level's outcome, whatever shows
};

class AttractMode : public platform::EngineSystem {
public:
    static constexpr const char* kBannerText = "DEMO  -  press any key to play";

    AttractMode(platform::InputSystem& input, platform::UISystem& ui, AttractSettings settings = {});
    ~AttractMode() override;

    // A round is on (from its start until the main menu is back).
    bool playing() const { return state_ != State::Watching; }
    // The level the current (or last) round plays.
    int level() const { return level_; }
    // Real seconds the main panel has been untouched.
    double idleSeconds() const { return idle_; }

    // Draws the banner over everything while a round is on (needs a live ImGui frame).
    void drawBanner(double now, float uiScale = 1.0f) const;

    void frameBegin(platform::Engine& engine) override;
    void sceneUnloading(platform::Engine& engine, platform::Scene& scene) override;
    void betweenScenes(platform::Engine& engine, const std::string& next) override;
    void sceneActivated(platform::Engine& engine, platform::Scene& scene) override;
    // A round's scratch store, sink and bot are not in a checkpoint: none is taken during one
    // (a recording from the menu's start plays the round again). Between rounds: the idle clock.
    bool canSaveState(std::string* why) const override;
    void saveState(nlohmann::json& state) const override;
    bool restoreState(const nlohmann::json& state, std::string* error) override;

private:
    enum class State { Watching, Starting, Playing, Leaving };

    platform::InputSystem& input_;
    platform::UISystem& ui_;
    AttractSettings settings_;
    State state_ = State::Watching;
    double idle_ = 0.0;
    int level_ = 1;
    double endSeen_ = -1.0;    // real time the level's outcome was first seen
    double panelSeen_ = -1.0;  // real time an end panel was first seen
    platform::NoticeLine banner_;

    platform::EngineServices saved_;  // the run's own services, put back after the round
    std::unique_ptr<autoplay::ScratchStore> scratch_;
    platform::RecordingAnalytics sink_;
    std::vector<std::function<void()>> restoreStatics_;
    std::unique_ptr<autoplay::Autoplay> bot_;

    bool onMainPanel(platform::Engine& engine) const;
    void watch(platform::Engine& engine);
    void begin(platform::Engine& engine);
    void play(platform::Engine& engine);
    void leave(platform::Engine& engine, const std::string& reason);
    // Puts the run's services and statics back and drops everything of the round.
    void finish(platform::Engine& engine);
    void note(platform::Engine& engine, const std::string& event, const std::string& reason = "") const;
};
