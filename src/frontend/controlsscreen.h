// controlsscreen: the Controls panel of the settings. Lists every action of the input
// system's table with its key and pad button, rebinds one when its key or pad cell is
// pressed (the next key or pad button pressed becomes it; a key another action of the same
// form has is refused, and the line says so; Esc, or pad B while a key is awaited, keeps it),
// resets them all, and switches mouse look and rumble. Every change is applied and saved by the input system at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
class Text;
}  // namespace platform

class controlsscreen : public platform::Component {
public:
    // One entry per row, in the table's order; rows past the table are hidden.
    std::vector<platform::ObjectRef> rows;
    std::vector<platform::Ref<platform::Text>> labeltexts;
    std::vector<platform::Ref<platform::Text>> keytexts;
    std::vector<platform::Ref<platform::Text>> padtexts;
    platform::Ref<platform::Text> status;         // what happened, or what the panel waits for
    platform::Ref<platform::Text> mouselooktext;  // the mouse look switch's caption
    platform::Ref<platform::Text> rumbletext;     // the rumble switch's caption
    double padWaitSeconds = 6.0;                  // a pad rebinding gives up after this long

    // The key cell of a row: the next key pressed becomes the action's key.
    void RebindKey(int row);
    // The pad cell of a row: the next pad button pressed becomes the action's.
    void RebindPad(int row);
    void ResetDefaults();
    void ToggleMouseLook();
    void ToggleRumble();
    // The panel's Back: ends a rebinding that is waiting.
    void Close();

    // What the panel waits for now: the row and whether it is a key (-1: nothing).
    int waitingRow() const { return waitRow_; }
    bool waitingForKey() const { return waitKey_; }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    int waitRow_ = -1;
    bool waitKey_ = true;
    std::uint64_t waitFrame_ = 0;  // the frame the wait began: its own press is not the answer
    double waitSince_ = 0.0;

    void refresh();
    void say(const std::string& line);
    void beginWait(int row, bool key);
    void endWait();
    void answer(const std::string& input);
};
