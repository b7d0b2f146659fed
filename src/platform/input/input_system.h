// InputSystem: keyboard, game controller, on-screen touch controls and scripted input,
// merged into virtual axes ("Horizontal", "Vertical", and the right stick's
// "CameraHorizontal", "CameraVertical"), virtual buttons ("Jump", ...) and key states by
// name. Device input and scripts are applied at frameBegin, so one frame sees one
// consistent state; touch controls feed it as the UI handles pointers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine_system.h"
#include "platform/input/controls_file.h"
#include "platform/input/input_bindings.h"
#include "platform/input/input_event.h"
#include "platform/input/input_script.h"
#include "platform/input/virtual_button.h"

namespace platform {

class InputSystem : public EngineSystem {
public:
    // useDevices: open the game-controller subsystem (window runs); headless passes false
    // and never touches a device.
    explicit InputSystem(bool useDevices = false);
    ~InputSystem() override;

    // ---- what the game reads ----
    // Virtual axes and buttons read neutral while play is held (see setPlayHeld).
    float getAxis(std::string_view name) const;        // -1..1, largest magnitude of all sources
    bool getButton(std::string_view name) const;       // held
    bool getButtonDown(std::string_view name) const;   // went down this frame
    bool getButtonUp(std::string_view name) const;     // went up this frame
    // A key held ("c", "space", "left"; the mouse's right button is the key "mouse right").
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool getPadButton(std::string_view name) const;    // a controller button held ("a", "start")
    bool getPadButtonDown(std::string_view name) const;
    bool padConnected() const { return padCount_ > 0; }
    // Pads that went away this frame (a disconnect in play pauses the level).
    int padsRemovedThisFrame() const { return padsRemoved_; }
    // Keys and pad buttons that went down this frame, in the order they did (rebinding
    // takes the first one).
    const std::vector<std::string>& keysPressedThisFrame() const { return keysPressed_; }
    const std::vector<std::string>& padButtonsPressedThisFrame() const { return padPressed_; }
    // False while another application has the keyboard (the window lost its focus).
    bool windowFocused() const { return focused_; }
    // Pointer ids from here up are the game's own fingers (the bot's), never a device's.
    static constexpr int kGamePointers = 900;
    // True when the player did something this frame: a key, pad button or pointer went down,
    // the stick left its dead zone, or a script pressed or clicked. The bot's own hand (touch
    // sources and pointers from kGamePointers) is not the player's.
    bool playerActed() const { return acted_; }
    glm::vec2 mousePosition() const { return mouse_; }
    // Window pixels the mouse moved this frame (y down), from its move events.
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    // ---- the pointer held for mouse look ----
    // A camera turning with the mouse asks each frame it does. While the player's own input is
    // live (not a replay's) and the window has the focus, the window then hides the pointer and
    // holds it in place, and its moves go on arriving as motion (mouseDelta) with no window edge
    // to stop them; asked no longer (a pause, a panel, the button let go), it is given back.
    void capturePointer() { captureAsked_ = true; }
    bool pointerCaptureAsked() const { return captureAsked_ && !feed_ && focused_; }
    // The pad's left stick past its dead zone, -1..1, y up (menus step their focus on it).
    glm::vec2 padStick() const { return deadZoned(stick_); }
    // Pointer presses, moves and releases applied this frame, in order.
    const std::vector<PointerSample>& pointerSamples() const { return pointers_; }

    // ---- device side: queued, applied at the next frameBegin ----
    void queueKey(std::string_view key, bool down);
    void queuePadButton(std::string_view button, bool down);
    void queuePadStick(glm::vec2 stick);  // raw left stick, -1..1, y down as devices report it
    void queuePadRightStick(glm::vec2 stick);  // raw right stick, the same way
    void queuePointer(int id, PointerSample::Kind kind, glm::vec2 position);
    void queuePadConnected(bool connected);
    void queueFocus(bool focused);  // the window gained or lost the keyboard focus
    // The window size in pixels (for finger positions, which SDL gives in 0..1).
    void setScreenSize(glm::vec2 size) { screen_ = size; }

    // ---- touch controls: applied at once ----
    void setTouchAxis(std::string_view axis, int source, float value);
    void setTouchButton(std::string_view button, int source, bool held);
    // The left mouse button as the key kMouseKey ("mouse left"), applied at once. The UI
    // holds it for a press that no on-screen control took (a click on a button is not also
    // a shot), from that press to its release.
    static constexpr const char* kMouseKey = "mouse left";
    void setMouseKey(bool held) { applyKey(kMouseKey, kSourceMouse, held); }

    // ---- the player's actions ----
    // Every action feeds the virtual button of its name from its keys and pad button; the
    // four moves ("MoveForward", "MoveBack", "MoveLeft", "MoveRight") make the keyboard's
    // and the d-pad's share of "Horizontal" and "Vertical". Until the game installs its own
    // table: WASD and the arrows (d-pad) for the moves, Space and pad "a" for "Jump".
    const InputBindings& bindings() const { return controls_.bindings; }
    void setBindings(InputBindings bindings);
    // Held / went down this frame by one of its keys or its pad button (no touch control).
    bool actionHeld(std::string_view action) const;
    bool actionDown(std::string_view action) const;
    // The player's changes: applied at once and, with a controls file set, saved to it.
    BindOutcome bindKey(std::string_view action, std::string_view key);
    BindOutcome bindPad(std::string_view action, std::string_view padButton);
    void resetBindings();

    // ---- control settings and the file that keeps them ----
    const ControlSettings& controls() const { return controls_; }
    // Loads the file over the defaults now in force and saves every later change to it;
    // returns the one-line message when a bad file was set aside (empty otherwise).
    std::string useControlsFile(const std::filesystem::path& file);
    void setMouseLook(bool on);
    void setRumble(bool on);
    // The last write's failure, if any ("" when saved or nothing to save to).
    const std::string& controlsSaveError() const { return saveError_; }

    // ---- rumble ----
    // Shakes the open pads that can (strength 0..1, for `seconds`) unless rumble is off;
    // true when a pad was asked. The last request is kept for whoever checks.
    struct Rumble {
        float strength = 0.0f;
        double seconds = 0.0;
        int count = 0;  // requests so far
    };
    bool rumble(float strength, double seconds);
    const Rumble& lastRumble() const { return rumble_; }

    // ---- the controller database ----
    // Adds the SDL game-controller mappings of a gamecontrollerdb.txt (SDL reads the
    // SDL_GAMECONTROLLERCONFIG variable itself when the controller subsystem starts); the
    // number of mappings added, or -1 with *error (no file, or no controller support).
    int loadControllerDatabase(const std::filesystem::path& file, std::string* error);

    // ---- extra mappings of a key or pad button to a virtual button, beside the actions ----
    void mapKey(std::string_view key, std::string_view button);
    void mapPadButton(std::string_view padButton, std::string_view button);
    float deadZone = 0.2f;  // radial dead zone of both sticks

    // ---- holding play ----
    // While play is held (a briefing waiting for its start, a level already decided) the
    // virtual axes read 0 and the virtual buttons read up with no edges, so nothing steers
    // the player; keys, pad buttons and pointers still reach the panels. Each new scene
    // starts with play running.
    void setPlayHeld(bool held) { playHeld_ = held; }
    bool playHeld() const { return playHeld_; }

    // ---- scripts ----
    // Loads a script to run from now on; false with a message naming file and line.
    bool loadScript(const std::string& path, std::string* error);
    void setScript(InputScript script);
    // Where `click PATH` lines go (the UI installs this); returns nothing, traces itself.
    void setClickHandler(std::function<void(const std::string& path)> handler) { clickHandler_ = std::move(handler); }
    bool scriptFinished() const { return nextAction_ >= script_.actions.size(); }

    // ---- recording and replay ----
    // Told of every event as it is applied at a frame begin, in order: the queued device
    // events, then the script's lines due.
    void setEventObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
    // While set, each frame begin applies only the events the feed gives (device events and
    // the script are set aside): the input of a recording, frame by frame.
    void setEventFeed(std::function<void(std::vector<InputEvent>& out)> feed) { feed_ = std::move(feed); }
    // Every held key, button, axis source (and which presses are carried over a scene load),
    // binding, the pointer, both sticks and the hold on play, under "input" (edges are per
    // frame and are not kept).
    void saveState(nlohmann::json& state) const override;
    bool restoreState(const nlohmann::json& state, std::string* error) override;

    void frameBegin(Engine& engine) override;
    // A press that began before a new scene's first frame (held through the load, or
    // arriving while it was built) is no press in that scene: it reads up until released.
    void sceneActivated(Engine& engine, Scene& scene) override;

private:
    friend struct SdlInput;  // the window's SDL events arrive through it (input/detail/sdl_input.h)

    std::map<std::string, VirtualAxis, std::less<>> axes_;
    std::map<std::string, VirtualButton, std::less<>> buttons_;
    std::map<std::string, VirtualButton, std::less<>> keys_;
    std::map<std::string, VirtualButton, std::less<>> pad_;
    std::multimap<std::string, std::string, std::less<>> keyToButton_;  // the actions' and the extra mappings
    std::multimap<std::string, std::string, std::less<>> padToButton_;
    std::multimap<std::string, std::string, std::less<>> extraKeys_;    // mapKey's alone
    std::multimap<std::string, std::string, std::less<>> extraPad_;
    ControlSettings controls_;
    std::filesystem::path controlsFile_;  // empty: changes are not saved (tests, replays)
    std::string saveError_;
    Rumble rumble_;
    int padsRemoved_ = 0;
    std::vector<std::string> keysPressed_, padPressed_;
    std::vector<InputEvent> queue_;
    std::vector<PointerSample> pointers_;
    std::vector<std::string> tapsToRelease_;
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 screen_{1280.0f, 720.0f};
    glm::vec2 stick_{0.0f};
    glm::vec2 stickQueued_{0.0f};  // the stick as the queued events leave it
    glm::vec2 rightStickQueued_{0.0f};
    int padCount_ = 0;
    bool playHeld_ = false;
    bool dropNextFrame_ = false;  // a scene was just activated: its first frame's presses are carried ones
    bool focused_ = true;
    bool acted_ = false;
    bool captureAsked_ = false;  // this frame, by a camera turning with the mouse
    InputScript script_;
    std::size_t nextAction_ = 0;
    std::function<void(const std::string&)> clickHandler_;
    std::function<void(const InputEvent&)> observer_;
    std::function<void(std::vector<InputEvent>&)> feed_;
    struct Devices;
    std::unique_ptr<Devices> devices_;
    // A checkpoint as read, before it replaces the live state (input_state.cpp).
    struct Restored {
        std::map<std::string, VirtualAxis, std::less<>> axes;
        std::map<std::string, VirtualButton, std::less<>> buttons, keys, pad;
        std::multimap<std::string, std::string, std::less<>> extraKeys, extraPad;
        InputBindings bindings;
        bool mouseLook = false;
        glm::vec2 mouse{0.0f}, stick{0.0f}, stickQueued{0.0f}, rightStickQueued{0.0f};
        std::vector<std::string> taps;
        bool focused = true;
    };

    void applyKey(const std::string& key, int source, bool down);
    void applyPadButton(const std::string& button, bool down);
    void applyStick(glm::vec2 stick);
    void applyRightStick(glm::vec2 stick);
    glm::vec2 deadZoned(glm::vec2 raw) const;  // y flipped to up, the dead zone cut and the rest rescaled
    void dropHeldPresses();
    void apply(const InputEvent& event, Engine& engine);
    void runScriptAction(const ScriptAction& action, Engine& engine);
    void refreshKeyAxes();
    void rebuildMappings();  // keyToButton_ / padToButton_ from the actions and the extras
    void rumbleDevices(float strength, double seconds);  // input_sdl.cpp
    static std::vector<ActionBinding> basicActions();   // the engine's table until the game installs its own
    void saveControls();
    static const VirtualButton* lookup(const std::map<std::string, VirtualButton, std::less<>>& m, std::string_view name);
};

}  // namespace platform
