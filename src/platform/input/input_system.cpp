// InputSystem: merging the sources, edges per frame, and running input scripts.
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/input/key_names.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"

namespace platform {
namespace {

// What counts as the player touching the game (it ends the menu's attract round).
bool isPlayerAction(const InputEvent& e, float deadZone) {
    // Releases, focus changes and pads coming or going are not player actions. A stick counts only
    // beyond the dead zone, so drift at rest does not.
    switch (e.kind) {
        case InputEvent::Kind::Key:
        case InputEvent::Kind::PadButton: return e.down;
        case InputEvent::Kind::PadStick:
        case InputEvent::Kind::PadRightStick: return std::hypot(e.vec.x, e.vec.y) > deadZone;
        // Pointer ids from kGamePointers up are the game's own fingers, so their presses must not
        // count as the player's.
        case InputEvent::Kind::Pointer: return e.pointer == PointerSample::Kind::Down && e.id < InputSystem::kGamePointers;
        case InputEvent::Kind::PadConnected:
        case InputEvent::Kind::Focus: return false;
        case InputEvent::Kind::Script:
            return e.action.verb == ScriptAction::Verb::Click ||
                   ((e.action.verb == ScriptAction::Verb::Key || e.action.verb == ScriptAction::Verb::Button) &&
                    e.action.press != ScriptAction::Press::Up);
    }
    return false;
}

}  // namespace

// The maps' transparent comparator lets a string_view be searched without building a string. Null
// means the name was never fed, which the getters read as up.
const VirtualButton* InputSystem::lookup(const std::map<std::string, VirtualButton, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

// An unknown axis and a held play both read 0. Holding play only masks the reading: the sources
// keep their values, so a stick still pushed steers again as soon as play resumes.
float InputSystem::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() || playHeld_ ? 0.0f : std::clamp(it->second.value(), -1.0f, 1.0f);
}
bool InputSystem::getButton(std::string_view n) const { auto* b = lookup(buttons_, n); return !playHeld_ && b && b->held(); }
bool InputSystem::getButtonDown(std::string_view n) const { auto* b = lookup(buttons_, n); return !playHeld_ && b && b->wentDown(); }
bool InputSystem::getButtonUp(std::string_view n) const { auto* b = lookup(buttons_, n); return !playHeld_ && b && b->wentUp(); }
// Key and pad getters ignore playHeld_, so panels can still be worked while play is held. The name
// is normalized here because keys_ is filled under normalized names.
bool InputSystem::getKey(std::string_view n) const { auto* b = lookup(keys_, normalizeKeyName(n)); return b && b->held(); }
bool InputSystem::getKeyDown(std::string_view n) const { auto* b = lookup(keys_, normalizeKeyName(n)); return b && b->wentDown(); }
bool InputSystem::getKeyUp(std::string_view n) const { auto* b = lookup(keys_, normalizeKeyName(n)); return b && b->wentUp(); }
bool InputSystem::getPadButton(std::string_view n) const { auto* b = lookup(pad_, normalizePadButtonName(n)); return b && b->held(); }
bool InputSystem::getPadButtonDown(std::string_view n) const {
    auto* b = lookup(pad_, normalizePadButtonName(n));
    return b && b->wentDown();
}

// Only queues: nothing the game reads changes until frameBegin applies the event. Normalizing here
// lets applyKey use the name as it stands.
void InputSystem::queueKey(std::string_view key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.name = normalizeKeyName(key);
    e.down = down;
    queue_.push_back(std::move(e));
}
void InputSystem::queuePadButton(std::string_view button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadButton;
    e.name = normalizePadButtonName(button);
    e.down = down;
    queue_.push_back(std::move(e));
}
void InputSystem::queuePadStick(glm::vec2 stick) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadStick;
    e.vec = stick;
    queue_.push_back(std::move(e));
}
void InputSystem::queuePadRightStick(glm::vec2 stick) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadRightStick;
    e.vec = stick;
    queue_.push_back(std::move(e));
}
void InputSystem::queuePointer(int id, PointerSample::Kind kind, glm::vec2 position) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.id = id;
    e.pointer = kind;
    e.vec = position;
    queue_.push_back(std::move(e));
}
void InputSystem::queuePadConnected(bool connected) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadConnected;
    e.down = connected;
    queue_.push_back(std::move(e));
}

void InputSystem::queueFocus(bool focused) {
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.down = focused;
    queue_.push_back(std::move(e));
}

// Creates the axis on first use and writes only this source's share, so letting go of a touch
// control does not cancel the keyboard or pad.
void InputSystem::setTouchAxis(std::string_view axis, int source, float value) {
    auto it = axes_.try_emplace(std::string(axis)).first;
    it->second.set(source, std::clamp(value, -1.0f, 1.0f));
}

void InputSystem::setTouchButton(std::string_view button, int source, bool held) {
    buttons_.try_emplace(std::string(button)).first->second.set(source, held);
}

// Kept apart from the actions' mappings so that a rebind, which rebuilds keyToButton_ from
// scratch, does not lose it. It feeds the virtual button only: refreshKeyAxes reads the actions'
// keys, not these.
void InputSystem::mapKey(std::string_view key, std::string_view button) {
    extraKeys_.emplace(normalizeKeyName(key), std::string(button));
    rebuildMappings();
}

void InputSystem::mapPadButton(std::string_view padButton, std::string_view button) {
    extraPad_.emplace(normalizePadButtonName(padButton), std::string(button));
    rebuildMappings();
}

// The four move names are looked up literally by refreshKeyAxes and applyStick; a table that lacks
// one gets no keyboard or d-pad share for that direction.
std::vector<ActionBinding> InputSystem::basicActions() {
    return {
        {"MoveForward", "Move forward", ~0u, {"w", "up"}, "dpup"},
        {"MoveBack", "Move back", ~0u, {"s", "down"}, "dpdown"},
        {"MoveLeft", "Move left", ~0u, {"a", "left"}, "dpleft"},
        {"MoveRight", "Move right", ~0u, {"d", "right"}, "dpright"},
        {"Jump", "Jump", ~0u, {"space"}, "a"},
        {"Screenshot", "Screenshot", ~0u, {"f12"}, ""},
    };
}

// Call after any change to the bindings or the extra mappings. It rebuilds both maps, then
// recomputes the keyboard and pad share of each affected button from the keys held right now.
void InputSystem::rebuildMappings() {
    std::set<std::string> fed;  // every virtual button fed before or after: its key and pad share is redone
    // Collected before the maps are overwritten: a button that loses its last key would otherwise
    // keep its keyboard source held with nothing left to release it.
    for (const auto& [k, b] : keyToButton_) fed.insert(b);
    for (const auto& [p, b] : padToButton_) fed.insert(b);
    keyToButton_ = extraKeys_;
    padToButton_ = extraPad_;
    for (const ActionBinding& a : controls_.bindings.actions()) {
        // applyKey searches this map with the normalized name, so an action's keys must be spelled
        // in that form to be found.
        for (const std::string& k : a.keys) keyToButton_.emplace(k, a.name);
        if (!a.pad.empty()) padToButton_.emplace(a.pad, a.name);
        fed.insert(a.name);
    }
    for (const std::string& name : fed) {
        bool key = false, pad = false;
        for (const auto& [k, b] : keyToButton_)
            if (b == name) key = key || getKey(k);
        for (const auto& [p, b] : padToButton_)
            if (b == name) pad = pad || getPadButton(p);
        // Example: Jump moves from "space" to "j" while space is held. getKey("j") is false and
        // the source was true, so Jump is released here rather than staying down.
        VirtualButton& vb = buttons_[name];
        // Only a change of what feeds it may move it: an untouched button keeps its edges.
        if (vb.source(kSourceKeyboard) != key) vb.set(kSourceKeyboard, key);
        if (vb.source(kSourcePad) != pad) vb.set(kSourcePad, pad);
    }
    // The axes are derived from the same bindings, so both shares are recomputed too; passing
    // stick_ again keeps the stick where it was.
    refreshKeyAxes();
    applyStick(stick_);
}

void InputSystem::setBindings(InputBindings bindings) {
    controls_.bindings = std::move(bindings);
    rebuildMappings();
}

// Reads keys and pad buttons directly, so it ignores both playHeld_ and the touch controls, unlike
// getButton with the same name.
bool InputSystem::actionHeld(std::string_view action) const {
    const ActionBinding* a = controls_.bindings.find(action);
    if (!a) return false;
    for (const std::string& k : a->keys)
        if (getKey(k)) return true;
    return !a->pad.empty() && getPadButton(a->pad);
}

// True when one of the keys went down this frame, even if another key of the same action was
// already held and the virtual button therefore saw no new press.
bool InputSystem::actionDown(std::string_view action) const {
    const ActionBinding* a = controls_.bindings.find(action);
    if (!a) return false;
    for (const std::string& k : a->keys)
        if (getKeyDown(k)) return true;
    return !a->pad.empty() && getPadButtonDown(a->pad);
}

BindOutcome InputSystem::bindKey(std::string_view action, std::string_view key) {
    const BindOutcome out = controls_.bindings.bindKey(action, key);
    // Any other result leaves the mappings and the file alone; the caller learns the reason from
    // the returned outcome.
    if (out.result == BindOutcome::Result::Bound) {
        rebuildMappings();
        saveControls();
    }
    return out;
}

BindOutcome InputSystem::bindPad(std::string_view action, std::string_view padButton) {
    const BindOutcome out = controls_.bindings.bindPad(action, padButton);
    if (out.result == BindOutcome::Result::Bound) {
        rebuildMappings();
        saveControls();
    }
    return out;
}

void InputSystem::resetBindings() {
    controls_.bindings.resetToDefaults();
    rebuildMappings();
    saveControls();
}

// The path is stored before loading, so later changes are saved there even when the load returns a
// message. The mappings are rebuilt in either case.
std::string InputSystem::useControlsFile(const std::filesystem::path& file) {
    controlsFile_ = file;
    const std::string told = ControlsFile::load(file, controls_);
    rebuildMappings();
    return told;
}

void InputSystem::setMouseLook(bool on) {
    controls_.mouseLook = on;
    saveControls();
}

void InputSystem::setRumble(bool on) {
    controls_.rumble = on;
    saveControls();
}

void InputSystem::saveControls() {
    // Cleared first, so an old failure does not outlive a later successful save or a run without a
    // file.
    saveError_.clear();
    if (controlsFile_.empty()) return;
    if (!ControlsFile::save(controlsFile_, controls_, &saveError_)) diag::error("controls", saveError_);
}

// A refused request returns false and leaves lastRumble as it was. An accepted one is clamped, so
// 1.5 is recorded and sent as 1.0, and count goes up by one.
bool InputSystem::rumble(float strength, double seconds) {
    if (!controls_.rumble || padCount_ <= 0 || strength <= 0.0f || seconds <= 0.0) return false;
    rumble_.strength = std::clamp(strength, 0.0f, 1.0f);
    rumble_.seconds = seconds;
    ++rumble_.count;
    rumbleDevices(rumble_.strength, seconds);
    return true;
}

// The source is kept per key, but the virtual buttons fed by the key see just the keyboard source,
// whether a device, the mouse or a script pressed it.
void InputSystem::applyKey(const std::string& key, int source, bool down) {
    VirtualButton& state = keys_[key];
    const bool was = state.held();
    state.set(source, down);
    // Only the change from up to held is listed, so a repeated down event, or a second source
    // pressing a held key, adds no second entry.
    if (!was && state.held()) keysPressed_.push_back(key);
    // Every virtual button this key feeds: held while any of its keys is held.
    auto [from, to] = keyToButton_.equal_range(key);
    // With "w" and "up" both feeding MoveForward, releasing "w" while "up" is held still finds
    // getKey("up") true, so the button stays down. The key's own state must be set before this
    // loop reads it.
    for (auto it = from; it != to; ++it) {
        bool any = false;
        for (const auto& [k, b] : keyToButton_)
            if (b == it->second) any = any || getKey(k);
        buttons_[it->second].set(kSourceKeyboard, any);
    }
    refreshKeyAxes();
}

// Each direction is 0 or 1 however many of its keys are held, so "d" with "right" gives 1, and "a"
// with "d" gives 1 - 1 = 0.
void InputSystem::refreshKeyAxes() {
    auto held = [this](std::string_view action) {
        const ActionBinding* a = controls_.bindings.find(action);
        if (!a) return 0.0f;
        for (const std::string& k : a->keys)
            if (getKey(k)) return 1.0f;
        return 0.0f;
    };
    const float h = held("MoveRight") - held("MoveLeft");
    const float v = held("MoveForward") - held("MoveBack");
    axes_["Horizontal"].set(kSourceKeyboard, h);
    axes_["Vertical"].set(kSourceKeyboard, v);
}

// The pad's counterpart of applyKey: update the button, note a fresh press, then recompute each
// virtual button it feeds from all of that button's pad mappings.
void InputSystem::applyPadButton(const std::string& button, bool down) {
    VirtualButton& state = pad_[button];
    const bool was = state.held();
    state.set(kSourcePad, down);
    if (!was && state.held()) padPressed_.push_back(button);
    auto [from, to] = padToButton_.equal_range(button);
    for (auto it = from; it != to; ++it) {
        bool any = false;
        for (const auto& [p, b] : padToButton_)
            if (b == it->second) any = any || getPadButton(p);
        buttons_[it->second].set(kSourcePad, any);
    }
    applyStick(stick_);  // the moves' pad buttons (the d-pad) steer too
}

glm::vec2 InputSystem::deadZoned(glm::vec2 raw) const {
    // Radial dead zone, then rescaled so the edge of the dead zone reads 0.
    glm::vec2 v{raw.x, -raw.y};  // devices report y down; the axes are up
    const float len = glm::length(v);
    // Returning here also keeps the division by len below away from zero.
    if (len <= deadZone || len <= 0.0f) return glm::vec2(0.0f);
    // With the default dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A corner
    // push of length 1.41 is capped at 1. Dividing by len keeps the direction.
    return v * (std::min(1.0f, (len - deadZone) / (1.0f - deadZone)) / len);
}

void InputSystem::applyRightStick(glm::vec2 stick) {
    const glm::vec2 v = deadZoned(stick);
    axes_["CameraHorizontal"].set(kSourcePad, v.x);
    axes_["CameraVertical"].set(kSourcePad, v.y);
}

void InputSystem::applyStick(glm::vec2 stick) {
    // The raw value is kept so a d-pad press, a rebind or a scene change can recompute the axes
    // without a new stick event.
    stick_ = stick;
    const glm::vec2 v = deadZoned(stick);
    auto dpad = [this](std::string_view action) {
        const ActionBinding* a = controls_.bindings.find(action);
        return a && !a->pad.empty() && getPadButton(a->pad) ? 1.0f : 0.0f;
    };
    const float dx = dpad("MoveRight") - dpad("MoveLeft"), dy = dpad("MoveForward") - dpad("MoveBack");
    // The d-pad wins over the stick on each axis separately: d-pad right with the stick pushed up
    // gives Horizontal 1 and the stick's Vertical. Opposite d-pad buttons cancel to 0, and the
    // stick shows through.
    axes_["Horizontal"].set(kSourcePad, dx != 0.0f ? dx : v.x);
    axes_["Vertical"].set(kSourcePad, dy != 0.0f ? dy : v.y);
}

bool InputSystem::loadScript(const std::string& path, std::string* error) {
    // Parsed into a local, so a script that fails to load leaves the current one running.
    InputScript s;
    if (!loadInputScript(path, s, error)) return false;
    setScript(std::move(s));
    return true;
}

// Action times are compared with the engine's clock, not with the moment of this call, so actions
// already due all run at the next frameBegin.
void InputSystem::setScript(InputScript script) {
    script_ = std::move(script);
    nextAction_ = 0;
}

void InputSystem::runScriptAction(const ScriptAction& a, Engine& engine) {
    switch (a.verb) {
        case ScriptAction::Verb::Axis: axes_[a.name].set(kSourceScript, a.value); break;
        case ScriptAction::Verb::Button:
            // Down and Tap both press here. A tap is also listed for release, which the next
            // frameBegin does, so the game sees one frame held and then an up edge.
            buttons_[a.name].set(kSourceScript, a.press != ScriptAction::Press::Up);
            if (a.press == ScriptAction::Press::Tap) tapsToRelease_.push_back(a.name);
            break;
        case ScriptAction::Verb::Key: applyKey(a.name, kSourceScript, a.press == ScriptAction::Press::Down); break;
        case ScriptAction::Verb::Click:
            // With no handler installed the click is still traced as not fired, so a script run
            // without a UI leaves a record of it.
            if (clickHandler_) {
                clickHandler_(a.name);
            } else {
                engine.trace("click", [&](nlohmann::json& o) {
                    o["path"] = a.name;
                    o["fired"] = false;
                    o["reason"] = "no UI";
                    o["source"] = "script";
                });
            }
            break;
        case ScriptAction::Verb::Quit:
            if (engine.services().app) engine.services().app->requestQuit();
            break;
    }
}

// The single path for device, script and replayed events alike, so the observer and acted_ treat
// them the same way.
void InputSystem::apply(const InputEvent& e, Engine& engine) {
    if (observer_) observer_(e);
    if (isPlayerAction(e, deadZone)) acted_ = true;
    switch (e.kind) {
        case InputEvent::Kind::Key: applyKey(e.name, kSourceKeyboard, e.down); break;
        case InputEvent::Kind::PadButton: applyPadButton(e.name, e.down); break;
        case InputEvent::Kind::PadStick: applyStick(e.vec); break;
        case InputEvent::Kind::PadRightStick: applyRightStick(e.vec); break;
        case InputEvent::Kind::Pointer:
            if (e.id == 0) {
                // Moves add up: from x 100 to 104 to 110 gives a delta of 10. Presses and releases
                // update the position without adding motion.
                if (e.pointer == PointerSample::Kind::Move) mouseDelta_ += e.vec - mouse_;
                mouse_ = e.vec;
            }
            pointers_.push_back({e.id, e.pointer, e.vec});
            break;
        case InputEvent::Kind::PadConnected:
            // Kept from going below zero, so a stray disconnect cannot make a later connect read
            // as no pad.
            padCount_ = std::max(0, padCount_ + (e.down ? 1 : -1));
            if (!e.down) ++padsRemoved_;
            // Pads share one set of button states, so nothing is released while another pad
            // remains. Releasing through applyPadButton also updates the virtual buttons and d-pad
            // axes; it looks up names already in pad_, so the map does not grow during the loop.
            if (!e.down && padCount_ == 0) {
                // The pad went away: nothing it held stays held.
                for (auto& [n, b] : pad_)
                    if (b.held()) applyPadButton(n, false);
                applyStick(glm::vec2(0.0f));
                applyRightStick(glm::vec2(0.0f));
            }
            break;
        case InputEvent::Kind::Focus: focused_ = e.down; break;
        case InputEvent::Kind::Script: runScriptAction(e.action, engine); break;
    }
}

void InputSystem::dropHeldPresses() {
    for (auto& [n, b] : buttons_) b.dropHeld();
    for (auto& [n, b] : keys_) b.dropHeld();
    for (auto& [n, b] : pad_) b.dropHeld();
    // The axes are computed from key and pad states, so this must follow the drops above or a held
    // move key would keep steering.
    refreshKeyAxes();
    applyStick(stick_);  // the d-pad's share of the axes
}

void InputSystem::sceneActivated(Engine& engine, Scene&) {
    // Done before the early return, so the first scene starts with play running too.
    playHeld_ = false;
    // The first scene of a run has nothing before it.
    if (engine.time().frameCount() == 0) return;
    // Presses are dropped twice: now for what is already held, and in the next frameBegin, through
    // the flag, for events still queued.
    dropHeldPresses();
    dropNextFrame_ = true;
}

// Starts the frame in a fixed order: clear last frame's edges and lists, release taps, then apply
// input. Clearing after the releases would wipe their up edges before the game could read them.
void InputSystem::frameBegin(Engine& engine) {
    for (auto& [n, b] : buttons_) b.clearEdges();
    for (auto& [n, b] : keys_) b.clearEdges();
    for (auto& [n, b] : pad_) b.clearEdges();
    pointers_.clear();
    mouseDelta_ = glm::vec2(0.0f);
    keysPressed_.clear();
    padPressed_.clear();
    padsRemoved_ = 0;
    acted_ = false;
    captureAsked_ = false;
    // A tap holds for exactly one frame.
    for (const std::string& name : tapsToRelease_) buttons_[name].set(kSourceScript, false);
    tapsToRelease_.clear();

    std::vector<InputEvent> events;
    // Swapping lets a handler queue new events while these are applied: they wait for the next
    // frame and do not disturb the loop. It also drains device input during a replay, so none
    // piles up for later.
    events.swap(queue_);
    if (feed_) {
        // A replay: this frame's input is the recording's, whatever the devices say.
        events.clear();
        feed_(events);
        for (const InputEvent& e : events) apply(e, engine);
    } else {
        for (const InputEvent& e : events) apply(e, engine);
        // The script's lines due; a tiny slack so "0.5" is due on the frame whose clock reads
        // 0.5 after float sums.
        const double now = engine.time().realTime() + 1e-9;
        // Stops at the first action not yet due, so actions must be in time order: with times 1.0
        // then 0.5, the second waits for the first. Several due at once run in this same frame.
        while (nextAction_ < script_.actions.size() && script_.actions[nextAction_].time <= now) {
            InputEvent e;
            e.kind = InputEvent::Kind::Script;
            // The action is copied and the index advanced before it runs, so a click handler that
            // calls setScript gets its new script started from the first action.
            e.action = script_.actions[nextAction_++];
            apply(e, engine);
        }
    }
    if (dropNextFrame_) {
        // Everything applied now arrived while the new scene was being built, before its
        // first frame: presses and pointer-downs alike belong to the scene that was left.
        dropNextFrame_ = false;
        // Must come after the events are applied, since it can only drop presses that have reached
        // the states. Pointer moves and releases are kept, in order.
        dropHeldPresses();
        pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                       [](const PointerSample& p) { return p.kind == PointerSample::Kind::Down; }),
                        pointers_.end());
    }
}

}  // namespace platform
