// AttractMode: idle watch on the main panel, the demo round on a scratch store, and the way back.
#include "frontend/AttractMode.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/scratch_store.h"
#include "frontend/MainMenu.h"
#include "level/levelmanager.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/store/store.h"
#include "playcontrol/mygamemanager.h"
#include "progress/savedkeys.h"
#include "progress/statics.h"

namespace {

constexpr const char* kMenuScene = "mainmenu";
constexpr const char* kPlayScene = "gameplay";

bool shown(const platform::ObjectRef& o) { return o && o->activeInHierarchy(); }

}  // namespace

AttractMode::AttractMode(platform::InputSystem& input, platform::UISystem& ui, AttractSettings settings)
    : input_(input), ui_(ui), settings_(settings) {}

AttractMode::~AttractMode() = default;

bool AttractMode::onMainPanel(platform::Engine& engine) const {
    if (engine.scene().name() != kMenuScene) return false;
    const MainMenu* menu = engine.scene().findObjectOfType<MainMenu>();
    if (!menu || !shown(menu->mainmenu)) return false;
    // The main panel alone: settings, the quit question, the shop, the levels or a load over it
    // mean the player is busy there.
    return !shown(menu->settingp) && !shown(menu->quitp) && !shown(menu->gunselectionPanel) && !shown(menu->levelselection) &&
           !shown(menu->loadingpanel) && !shown(menu->dummyAds_Loading);
}

void AttractMode::frameBegin(platform::Engine& engine) {
    switch (state_) {
        case State::Watching: watch(engine); break;
        case State::Starting:
            // The load is made at the end of the frame that asked for it: not there now, it failed.
            if (engine.scene().name() != kPlayScene) {
                note(engine, "end", "the level did not load");
                finish(engine);
            }
            break;
        case State::Playing: play(engine); break;
        case State::Leaving: break;
    }
}

void AttractMode::watch(platform::Engine& engine) {
    if (settings_.idleSeconds <= 0.0 || input_.playerActed() || !onMainPanel(engine)) {
        idle_ = 0.0;
        return;
    }
    idle_ += engine.time().unscaledDeltaTime();
    if (idle_ >= settings_.idleSeconds) begin(engine);
}

void AttractMode::begin(platform::Engine& engine) {
    saved_ = engine.services();
    // The level the player has reached: one they have seen, and the bot's best show of the city.
    level_ = std::clamp(saved_.store->getInt(std::string(savedkeys::unlockedlevels), 1), 1, savedkeys::kLevelCount);
    scratch_ = std::make_unique<autoplay::ScratchStore>(*saved_.store);
    scratch_->setInt(std::string(savedkeys::selectedlevel), level_);
    platform::EngineServices round = saved_;
    round.store = scratch_.get();
    round.analytics = &sink_;
    engine.setServices(round);
    restoreStatics_.clear();
    statics::visitAll([this](const char*, auto& value) { restoreStatics_.push_back([&value, kept = value] { value = kept; }); });
    // The bot never presses the end panel's buttons in a round: the menu comes back instead.
    autoplay::Settings bot;
    bot.panelSeconds = 1e9;
    bot_ = std::make_unique<autoplay::Autoplay>(input_, ui_, bot);
    endSeen_ = panelSeen_ = -1.0;
    idle_ = 0.0;
    state_ = State::Starting;
    note(engine, "start");
    engine.loadScene(kPlayScene);
}

void AttractMode::play(platform::Engine& engine) {
    const double now = engine.time().realTime();
    if (input_.playerActed()) {
        leave(engine, "input");
        return;
    }
    banner_.show(kBannerText, now, 2.0);  // renewed every frame: it never reaches its fade
    if (bot_) bot_->frameBegin(engine);
    const levelmanager* lm = levelmanager::instance.get();
    if (!lm || lm->outcome() == levelmanager::Outcome::None) return;
    if (endSeen_ < 0.0) endSeen_ = now;
    const mygamemanager* gm = lm->object().getComponent<mygamemanager>();
    const bool panel = gm && (shown(gm->successpanel) || shown(gm->failpanel) || shown(gm->timeuppanel));
    if (panel && panelSeen_ < 0.0) panelSeen_ = now;
    if ((panelSeen_ >= 0.0 && now - panelSeen_ >= settings_.endPanelSeconds) || now - endSeen_ >= settings_.endFallbackSeconds)
        leave(engine, "level over");
}

void AttractMode::leave(platform::Engine& engine, const std::string& reason) {
    state_ = State::Leaving;
    banner_ = platform::NoticeLine{};
    note(engine, "end", reason);
    engine.loadScene(kMenuScene);
}

void AttractMode::sceneUnloading(platform::Engine& engine, platform::Scene& scene) {
    if (bot_ && state_ != State::Watching) bot_->sceneUnloading(engine, scene);
}

void AttractMode::betweenScenes(platform::Engine& engine, const std::string& next) {
    // The round's scene is gone, teardown and all: what comes next is the player's again.
    if (state_ == State::Leaving || (state_ == State::Playing && next != kPlayScene)) finish(engine);
}

void AttractMode::sceneActivated(platform::Engine& engine, platform::Scene& scene) {
    if (state_ == State::Starting && scene.name() == kPlayScene) state_ = State::Playing;
    if (bot_ && state_ == State::Playing) bot_->sceneActivated(engine, scene);
}

void AttractMode::finish(platform::Engine& engine) {
    engine.setServices(saved_);
    for (const auto& restore : restoreStatics_) restore();
    restoreStatics_.clear();
    bot_.reset();
    scratch_.reset();
    sink_ = platform::RecordingAnalytics{};
    banner_ = platform::NoticeLine{};
    state_ = State::Watching;
    idle_ = 0.0;
}

bool AttractMode::canSaveState(std::string* why) const {
    if (!playing()) return true;
    if (why) *why = "the menu's attract round is on";
    return false;
}

void AttractMode::saveState(nlohmann::json& state) const { state["attract"] = {{"idle", idle_}}; }

bool AttractMode::restoreState(const nlohmann::json& state, std::string* error) {
    const auto it = state.find("attract");
    if (it == state.end()) return true;  // a recording made without attract mode
    const auto idle = it->is_object() ? it->find("idle") : it->end();
    if (!it->is_object() || idle == it->end() || !idle->is_number() || !(idle->get<double>() >= 0.0)) {
        if (error) *error = "attract state: \"idle\" must be seconds from 0";
        return false;
    }
    idle_ = idle->get<double>();
    return true;
}

void AttractMode::drawBanner(double now, float uiScale) const { banner_.draw(now, uiScale); }

void AttractMode::note(platform::Engine& engine, const std::string& event, const std::string& reason) const {
    engine.trace("attract", [&](nlohmann::json& j) {
        j["event"] = event;
        j["level"] = level_;
        if (!reason.empty()) j["reason"] = reason;
    });
}
