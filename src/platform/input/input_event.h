// InputEvent: one thing the input system applies at a frame begin: a device event from the
// queue (a key, a pad button, either stick, a pointer, a pad coming or going) or a scripted
// action. Everything a frame's input state comes from is a list of these, so a recording of
// them per frame plays the input back exactly.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/input/input_script.h"

namespace platform {

// One pointer happening this frame (mouse = id 0, fingers from 1), window pixels.
struct PointerSample {
    enum class Kind { Down, Move, Up };
    int id = 0;
    Kind kind = Kind::Down;
    glm::vec2 position{0.0f};
};

struct InputEvent {
    enum class Kind { Key, PadButton, PadStick, PadRightStick, Pointer, PadConnected, Focus, Script };
    Kind kind = Kind::Key;
    std::string name;      // Key, PadButton: the normalized key or button name
    bool down = false;     // Key, PadButton: pressed; PadConnected: connected; Focus: the window has the keyboard
    glm::vec2 vec{0.0f};   // PadStick, PadRightStick: raw stick (y down); Pointer: position in window pixels
    int id = 0;            // Pointer: its id
    PointerSample::Kind pointer = PointerSample::Kind::Down;  // Pointer
    ScriptAction action;   // Script: the line as parsed (its time and line number are not replayed)

    bool operator==(const InputEvent& o) const;
};

// An event as one JSON object: {"key": "w", "down": true}, {"pad": "a", "down": true},
// {"stick": [x, y]}, {"right_stick": [x, y]}, {"pointer": 0, "phase": "down", "at": [x, y]}, {"pad_connected": true}, {"focus": false},
// {"script": "axis", "name": "Vertical", "value": 1}, {"script": "button"|"key", "name", "press"},
// {"script": "click", "name": "UI/Panel/Start"}, {"script": "quit"}. Numbers round-trip exactly.
nlohmann::json toJson(const InputEvent& event);
// Reads one back strictly (the values a script line may hold); false with *error saying what is wrong.
bool fromJson(const nlohmann::json& j, InputEvent& out, std::string* error);

}  // namespace platform
