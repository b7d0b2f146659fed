// SaveNotice: one strip over every scene that tells the player how saving goes: while progress
// cannot be saved (the disk refuses writes, or the store keeps progress in memory this run),
// when it is saved again, and what opening the store had to say (a file set aside). It reads
// the store's status every frame, so no scene needs content for it.
//
// Wiring: add it after the UISystem (it lays out at the UI's screen size). In window runs call
// draw() from an overlay drawer above the UI's and the adverts': the notice matters more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

struct StoreStatus;
class UISystem;

class SaveNotice : public EngineSystem {
public:
    enum class Tone {
        Trouble,  // progress is not being saved
        Saved,    // it is saved again
        Info,     // something opening the store had to say
    };
    struct View {
        std::string text;
        Tone tone = Tone::Info;
    };

    // Real seconds a start-up notice stays up, and the "saved again" line.
    double startNoticeSeconds = 10.0;
    double savedAgainSeconds = 4.0;

    // ui may be null (then the screen is 1280x720).
    explicit SaveNotice(UISystem* ui = nullptr) : ui_(ui) {}

    // What is shown now, if anything.
    const std::optional<View>& view() const { return view_; }
    // Where the strip of `lines` text lines sits on a screen: centred, low, where neither the
    // menu's buttons nor the play controls are; sized with the UI scale the canvases are drawn at.
    static Rect stripRect(glm::vec2 screen, int lines, float uiScale = 1.0f);

    // Reads the store's status; traces a "notice" line each time what is shown changes.
    void frameBegin(Engine& engine) override;
    // Draws the strip through ImGui's background draw list. Needs a live ImGui frame.
    void draw(Engine& engine);

private:
    UISystem* ui_;
    std::optional<View> view_;
    std::optional<double> startedAt_;  // real time of the first frame
    std::uint64_t recoveries_ = 0;
    double savedAgainUntil_ = -1.0;

    std::optional<View> choose(const StoreStatus& status, double now) const;
    glm::vec2 screenSize() const;
};

}  // namespace platform
