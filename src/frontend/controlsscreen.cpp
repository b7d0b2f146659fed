// The Controls panel: the bindings listed, rebinding by the next press, conflicts refused.
#include "frontend/controlsscreen.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

// Lists the input system's actions in rows of text and lets the player rebind one by pressing a
// new key or pad button. A rebind is a small state machine: beginWait records the row and captures
// the UI's keys, onFrame polls the presses, and answer passes the first usable one to the input
// system and reports the outcome. A negative waitRow_ means no wait is on. Each way out of a wait
// goes through endWait, which releases the keys. The bindings are not stored here, so refresh
// redraws the rows from the input system after a change.
void controlsscreen::registerType(platform::Registry& r) {
    r.add<controlsscreen>("controlsscreen")
        .field("rows", &controlsscreen::rows)
        .field("labeltexts", &controlsscreen::labeltexts)
        .field("keytexts", &controlsscreen::keytexts)
        .field("padtexts", &controlsscreen::padtexts)
        .field("status", &controlsscreen::status)
        .field("mouselooktext", &controlsscreen::mouselooktext)
        .field("rumbletext", &controlsscreen::rumbletext)
        .field("padWaitSeconds", &controlsscreen::padWaitSeconds)
        .op("RebindKey", &controlsscreen::RebindKey)
        .op("RebindPad", &controlsscreen::RebindPad)
        .op("ResetDefaults", &controlsscreen::ResetDefaults)
        .op("ToggleMouseLook", &controlsscreen::ToggleMouseLook)
        .op("ToggleRumble", &controlsscreen::ToggleRumble)
        .op("Close", &controlsscreen::Close);
}

namespace {

using platform::ActionBinding;
using platform::BindOutcome;

constexpr const char* kHowTo = "Press a key or pad cell, then the new key or button. A key another action of the same form "
                               "already has is refused.";

platform::InputSystem* inputOf() { return platform::engine().system<platform::InputSystem>(); }

std::string keysText(const ActionBinding& a) {
    // Two keys are joined as "first / second"; an action with no key shows "-".
    std::string out;
    for (const std::string& k : a.keys) out += (out.empty() ? "" : " / ") + platform::keyDisplayName(k);
    return out.empty() ? "-" : out;
}

void setText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (platform::Text* text = t.get()) text->setText(s);
}

// A row is an index into the action list, so the panel's rows must follow that list's order. The
// result is null without an input system or when the row is out of range, and otherwise points
// into the bindings themselves.
const ActionBinding* rowAction(int row) {
    const platform::InputSystem* in = inputOf();
    if (!in || row < 0 || row >= static_cast<int>(in->bindings().actions().size())) return nullptr;
    return &in->bindings().actions()[static_cast<std::size_t>(row)];
}

}  // namespace

void controlsscreen::onEnable() {
    endWait();
    say(kHowTo);
    refresh();
}

// Hiding the panel in the middle of a wait must still release the keys, or the UI would go on
// treating them as captured.
void controlsscreen::onDisable() { endWait(); }

void controlsscreen::refresh() {
    const platform::InputSystem* in = inputOf();
    const std::size_t count = in ? in->bindings().actions().size() : 0;
    // Spare rows are hidden: with 12 rows and 9 actions, rows 9 to 11 go off. Without an input
    // system the count is 0, so all are hidden and the loop below never touches the null pointer.
    for (std::size_t i = 0; i < rows.size(); ++i) platform::setActive(rows[i], i < count);
    for (std::size_t i = 0; i < count; ++i) {
        const ActionBinding& a = in->bindings().actions()[i];
        const bool waiting = waitRow_ == static_cast<int>(i);
        // The text lists are authored separately and may be shorter than the action list, so each
        // index is checked on its own.
        if (i < labeltexts.size()) setText(labeltexts[i], a.label);
        if (i < keytexts.size()) setText(keytexts[i], waiting && waitKey_ ? "<color=#ffd24a>press a key</color>" : keysText(a));
        if (i < padtexts.size())
            setText(padtexts[i], waiting && !waitKey_ ? "<color=#ffd24a>press a button</color>"
                                                      : a.pad.empty() ? "-" : platform::padDisplayName(a.pad));
    }
    setText(mouselooktext, std::string("Mouse look: ") + (in && in->controls().mouseLook ? "on" : "off"));
    setText(rumbletext, std::string("Rumble: ") + (in && in->controls().rumble ? "on" : "off"));
}

void controlsscreen::say(const std::string& line) { setText(status, line); }

void controlsscreen::beginWait(int row, bool key) {
    const ActionBinding* a = rowAction(row);
    // A bad row leaves a wait already under way as it was. A good one simply takes over from it,
    // with the keys still captured.
    if (!a) return;
    waitRow_ = row;
    waitKey_ = key;
    // onFrame skips this frame. A wait opened on frame 100 takes its first answer on 101, so the
    // press that chose the cell is not bound by mistake.
    waitFrame_ = platform::engine().time().frameCount();
    waitSince_ = platform::engine().time().realTime();
    // The next press is the answer, not a hotkey or a step of the menu's focus.
    if (platform::UISystem* ui = platform::engine().system<platform::UISystem>()) ui->setKeysCaptured(true);
    say(key ? "Press the new key for " + a->label + " (Esc or pad B: keep it as it is)"
            : "Press the new pad button for " + a->label + " (Esc: keep it as it is)");
    refresh();
}

void controlsscreen::endWait() {
    // Makes repeated calls harmless, and releases the capture only if this panel's wait took it.
    if (waitRow_ < 0) return;
    waitRow_ = -1;
    if (platform::UISystem* ui = platform::engine().system<platform::UISystem>()) ui->setKeysCaptured(false);
}

void controlsscreen::RebindKey(int row) { beginWait(row, true); }
void controlsscreen::RebindPad(int row) { beginWait(row, false); }

void controlsscreen::answer(const std::string& input) {
    platform::InputSystem* in = inputOf();
    const ActionBinding* a = rowAction(waitRow_);
    if (!in || !a) return endWait();
    // Copied because a points into the bindings that the next call may change, and the label is
    // still needed for the status line.
    const std::string action = a->name, label = a->label;
    const BindOutcome out = waitKey_ ? in->bindKey(action, input) : in->bindPad(action, input);
    const std::string shown = waitKey_ ? platform::keyDisplayName(input) : platform::padDisplayName(input);
    // A refusal ends the wait too, so the player has to choose the cell again before another try.
    endWait();
    switch (out.result) {
        case BindOutcome::Result::Bound: say(label + ": now " + shown + "."); break;
        case BindOutcome::Result::Unchanged: say(label + " stays on " + shown + "."); break;
        case BindOutcome::Result::Conflict: {
            const ActionBinding* holder = in->bindings().find(out.holder);
            say(shown + " is already " + (holder ? holder->label : out.holder) + ": refused. Choose another, or rebind " +
                (holder ? holder->label : out.holder) + " first.");
            break;
        }
        case BindOutcome::Result::Reserved: say(shown + " is kept by the game (Esc, F3, F11, the left mouse button): refused."); break;
        case BindOutcome::Result::Unknown: say(shown + " cannot be bound: refused."); break;
    }
    if (!in->controlsSaveError().empty()) say("Bound, but not saved: " + in->controlsSaveError());
    refresh();
}

void controlsscreen::onFrame() {
    if (waitRow_ < 0) return;
    platform::InputSystem* in = inputOf();
    if (!in) return endWait();
    platform::Engine& e = platform::engine();
    if (e.time().frameCount() == waitFrame_) return;  // the press that opened the wait
    // Esc, or B on the pad while a key is awaited (a player with only a pad in hand), keeps
    // the action as it was.
    const auto& padPresses = in->padButtonsPressedThisFrame();
    // B cancels only while a key is awaited; in a pad wait it is an ordinary answer that can be
    // bound.
    const bool padBack = waitKey_ && std::find(padPresses.begin(), padPresses.end(), "b") != padPresses.end();
    // The whole list is searched for Esc before any key is taken as the answer, so "k" and
    // "escape" pressed in the same frame cancel instead of binding k.
    for (const std::string& k : in->keysPressedThisFrame())
        if (k == "escape") {
            endWait();
            say("Nothing changed.");
            return refresh();
        }
    if (padBack) {
        endWait();
        say("Nothing changed.");
        return refresh();
    }
    for (const std::string& k : in->keysPressedThisFrame()) {
        // The mouse's buttons are not keys to bind; every other key SDL names is.
        if (waitKey_ && platform::isKnownKeyName(k)) return answer(k);
    }
    // Only a pad wait times out; a key wait lasts until it is answered or cancelled. Presses are
    // looked at before the clock, so a button pressed in the very frame the time runs out still
    // counts. If several arrive together, the first in the list wins.
    if (!waitKey_) {
        if (!in->padButtonsPressedThisFrame().empty()) return answer(in->padButtonsPressedThisFrame().front());
        if (e.time().realTime() - waitSince_ > padWaitSeconds) {
            endWait();
            say("No pad button pressed: nothing changed.");
            refresh();
        }
    }
}

void controlsscreen::ResetDefaults() {
    endWait();
    if (platform::InputSystem* in = inputOf()) in->resetBindings();
    say("Every action is back on its first keys and buttons.");
    refresh();
}

void controlsscreen::ToggleMouseLook() {
    endWait();
    // The new value is the opposite of what the input system holds now, and refresh reads it back
    // from there, so the panel keeps no copy that could drift.
    if (platform::InputSystem* in = inputOf()) in->setMouseLook(!in->controls().mouseLook);
    refresh();
}

void controlsscreen::ToggleRumble() {
    endWait();
    if (platform::InputSystem* in = inputOf()) in->setRumble(!in->controls().rumble);
    refresh();
}

void controlsscreen::Close() {
    // Ends the wait and restores the help line, but does not hide the panel itself.
    endWait();
    say(kHowTo);
}
