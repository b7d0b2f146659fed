// SaveNotice: what the strip says, chosen from the store's status each frame.
#include "platform/ui/save_notice.h"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/services/trace.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// Decides once a frame what the notice strip says. frameBegin reads the store's status and updates
// the timers and the recovery count, then choose picks at most one message, which stays in view_
// for drawing. That order matters, because choose reads the timers. A trace record is written only
// when the text shown changes.
constexpr glm::vec2 kReference{1280.0f, 720.0f};

std::string sentence(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

const char* toneName(SaveNotice::Tone tone) {
    switch (tone) {
        case SaveNotice::Tone::Trouble: return "trouble";
        case SaveNotice::Tone::Saved: return "saved";
        case SaveNotice::Tone::Info: return "info";
    }
    return "info";
}

}  // namespace

// The strip grows upwards as lines are added. With s at 1 on a 1280x720 screen, one line gives
// height 37 and y 585, three lines give 71 and 551, and the bottom is at 622 both times.
Rect SaveNotice::stripRect(glm::vec2 screen, int lines, float uiScale) {
    const float s = canvasScaleFactor(screen, kReference, ScaleMode::Fit) * uiScale;
    // Narrow enough to sit between the menu's buttons and the play stick and buttons.
    const float w = std::min(500.0f * s, screen.x - 24.0f);
    const float h = (20.0f + 17.0f * static_cast<float>(std::max(lines, 1))) * s;
    // Its bottom stays clear of the menu's toast row and between the play controls.
    return {(screen.x - w) * 0.5f, screen.y - h - 98.0f * s, w, h};
}

glm::vec2 SaveNotice::screenSize() const { return ui_ ? ui_->screenSize() : kReference; }

// The first match wins: saving trouble hides both timed messages, and the saved-again line hides
// the start notice.
std::optional<SaveNotice::View> SaveNotice::choose(const StoreStatus& status, double now) const {
    switch (status.saving) {
        case StoreStatus::Saving::Off:
            // Says what to fix; it stays for the whole run.
            return View{sentence(status.problem), Tone::Trouble};
        case StoreStatus::Saving::Retrying:
            return View{"Progress cannot be saved right now (" + status.problem +
                            "). Nothing is lost yet: saving is tried again every few seconds.",
                        Tone::Trouble};
        case StoreStatus::Saving::Saved:
            break;
    }
    if (now < savedAgainUntil_) return View{"Progress saved again.", Tone::Saved};
    if (!status.startNotice.empty() && startedAt_ && now < *startedAt_ + startNoticeSeconds)
        return View{sentence(status.startNotice), Tone::Info};
    return std::nullopt;
}

void SaveNotice::frameBegin(Engine& engine) {
    if (!engine.services().store) return;
    const StoreStatus& status = engine.store().status();
    const double now = engine.time().realTime();
    // The first frame takes the current count as its baseline, so earlier recoveries are not
    // announced.
    if (!startedAt_) {
        startedAt_ = now;
        recoveries_ = status.recoveries;
    }
    if (status.recoveries != recoveries_) {
        recoveries_ = status.recoveries;
        savedAgainUntil_ = now + savedAgainSeconds;
    }
    std::optional<View> next = choose(status, now);
    // Must be worked out before next is moved into view_, since both texts are compared here.
    const bool changed = next.has_value() != view_.has_value() || (next && (next->text != view_->text));
    view_ = std::move(next);
    if (!changed) return;
    if (Trace* trace = engine.services().trace; trace && trace->isOpen()) {
        // A null text records that the strip went away.
        if (view_) trace->record("notice", {{"text", view_->text}, {"tone", toneName(view_->tone)}});
        else trace->record("notice", {{"text", nullptr}});
    }
}

}  // namespace platform
