// InputSystem's device side: SDL keyboard, mouse, finger and game-controller events.
#include <SDL.h>

#include <map>
#include <utility>

#include "platform/input/detail/sdl_input.h"
#include "platform/input/input_system.h"
#include "platform/services/log.h"

namespace platform {

// Open controllers by joystick instance id, and finger ids mapped to small pointer ids.
struct InputSystem::Devices {
    bool subsystem = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    int nextFinger = 1;
    bool triggerHeld[2] = {false, false};  // left, right: the triggers read as buttons
    // While the pointer is held SDL's positions stand still; the mouse's position then runs on
    // from where it was by the motion reported, so its moves (and a recording of them) stay
    // what the player's hand did, and a click in the middle of a turn does not jerk the view.
    bool pointerHeld = false;
    bool captureRefused = false;  // said once
    glm::vec2 pointer{0.0f};      // the mouse's position as given to the input system

    int fingerId(SDL_TouchID t, SDL_FingerID f, bool create) {
        auto it = fingers.find({t, f});
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        // Ids from InputSystem::kGamePointers up are the game's own fingers: wrap round below them.
        auto inUse = [&](int id) {
            for (const auto& [key, used] : fingers)
                if (used == id) return true;
            return false;
        };
        if (nextFinger >= InputSystem::kGamePointers) nextFinger = 1;
        while (inUse(nextFinger)) nextFinger = nextFinger + 1 >= InputSystem::kGamePointers ? 1 : nextFinger + 1;
        const int id = nextFinger++;
        fingers[{t, f}] = id;
        return id;
    }
};

InputSystem::InputSystem(bool useDevices) : devices_(std::make_unique<Devices>()) {
    setBindings(InputBindings(basicActions()));
    axes_["Horizontal"];
    axes_["Vertical"];
    axes_["CameraHorizontal"];
    axes_["CameraVertical"];
    if (useDevices) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) devices_->subsystem = true;
        else diag::warn("input", std::string("no game controller support: ") + SDL_GetError());
        // Controllers already plugged in arrive as "device added" events.
    }
}

int InputSystem::loadControllerDatabase(const std::filesystem::path& file, std::string* error) {
    if (!devices_->subsystem) {
        if (error) *error = "no game controller support in this run";
        return -1;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0 && error) *error = SDL_GetError();
    return added;
}

void SdlInput::setPointerHeld(InputSystem& input, bool held) { input.devices_->pointerHeld = held; }

void SdlInput::syncPointerCapture(InputSystem& input) {
    InputSystem::Devices& d = *input.devices_;
    const bool want = input.pointerCaptureAsked();
    if (want == d.pointerHeld) return;
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0) {
        if (want && !d.captureRefused) diag::warn("input", std::string("the pointer cannot be held for mouse look: ") + SDL_GetError());
        d.captureRefused = true;
        return;
    }
    setPointerHeld(input, want);
}

void InputSystem::rumbleDevices(float strength, double seconds) {
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    const auto ms = static_cast<Uint32>(seconds * 1000.0);
    for (auto& [id, pad] : devices_->pads)
        if (SDL_GameControllerHasRumble(pad)) SDL_GameControllerRumble(pad, level, level, ms);
}

InputSystem::~InputSystem() {
    for (auto& [id, pad] : devices_->pads) SDL_GameControllerClose(pad);
    if (devices_->subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

namespace {

glm::vec2 windowSize(Uint32 windowId, glm::vec2 fallback) {
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int x = 0, y = 0;
        SDL_GetWindowSize(w, &x, &y);
        if (x > 0 && y > 0) return {static_cast<float>(x), static_cast<float>(y)};
    }
    return fallback;
}

float stickValue(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

// A trigger is pressed past half its travel and let go below a third, so a finger resting
// near the middle does not flutter it.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.3f;

void feedTrigger(InputSystem& input, bool& held, const char* name, Sint16 raw) {
    const float v = stickValue(raw);
    const bool now = held ? v > kTriggerRelease : v >= kTriggerPress;
    if (now == held) return;
    held = now;
    input.queuePadButton(name, now);
}

}  // namespace

void SdlInput::feed(InputSystem& input, const SDL_Event& e) {
    InputSystem::Devices* devices = input.devices_.get();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // Through the queue like any input, so a recording pauses where the player's game did.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input.queueFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            input.queueKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events on some systems; fingers are handled below.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_RIGHT) {  // held like a key (the camera's orbit)
                input.queueKey("mouse right", e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (!devices->pointerHeld) devices->pointer = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            input.queuePointer(0, e.type == SDL_MOUSEBUTTONDOWN ? PointerSample::Kind::Down : PointerSample::Kind::Up,
                               devices->pointer);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (devices->pointerHeld)
                devices->pointer += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            else
                devices->pointer = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            input.queuePointer(0, PointerSample::Kind::Move, devices->pointer);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 size = windowSize(e.tfinger.windowID, input.screen_);
            const glm::vec2 pos{e.tfinger.x * size.x, e.tfinger.y * size.y};
            const int id = devices->fingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERUP) devices->fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
            input.queuePointer(id,
                         e.type == SDL_FINGERDOWN   ? PointerSample::Kind::Down
                         : e.type == SDL_FINGERUP   ? PointerSample::Kind::Up
                                                    : PointerSample::Kind::Move,
                         pos);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!devices->subsystem) break;
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (devices->pads.count(id)) {
                    SDL_GameControllerClose(pad);  // already open: the add was reported twice
                } else {
                    devices->pads[id] = pad;
                    input.queuePadConnected(true);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = devices->pads.find(e.cdevice.which);
            if (it == devices->pads.end()) break;
            SDL_GameControllerClose(it->second);
            devices->pads.erase(it);
            if (devices->pads.empty()) devices->triggerHeld[0] = devices->triggerHeld[1] = false;
            input.queuePadConnected(false);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                input.queuePadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                input.stickQueued_.x = stickValue(e.caxis.value);
                input.queuePadStick(input.stickQueued_);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                input.stickQueued_.y = stickValue(e.caxis.value);
                input.queuePadStick(input.stickQueued_);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                feedTrigger(input, devices->triggerHeld[0], "lefttrigger", e.caxis.value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                feedTrigger(input, devices->triggerHeld[1], "righttrigger", e.caxis.value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
                input.rightStickQueued_.x = stickValue(e.caxis.value);
                input.queuePadRightStick(input.rightStickQueued_);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
                input.rightStickQueued_.y = stickValue(e.caxis.value);
                input.queuePadRightStick(input.rightStickQueued_);
            }
            break;
        default: break;
    }
}

}  // namespace platform
