// gunselection: the character shop on the main menu's character panel. Browses the
// characters, shows each one's price, buys them with coins and hands the last owned
// character shown to the gameplay scene through "Gun". Showing a character re-skins
// the three shared body materials with its livery.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
class Text;
}  // namespace platform

class gunselection : public platform::Component {
public:
    // The live shop; reads as none once its menu scene is gone. Set when a shop is created.
    static platform::Ref<gunselection> instance;

    std::vector<platform::ObjectRef> Guns;  // character models by index; one active at a time
    std::vector<int> cost;                  // authored prices; replaced by the saved "costgun" values at start
    platform::Ref<platform::Text> guncost;  // the price label
    platform::ObjectRef selectedgun;        // state: the model shown (element i of Guns)
    platform::ObjectRef buybutton;          // shown only while a character that is not owned is shown
    platform::ObjectRef nocash;             // the not-enough-coins notice
    std::string buttonSound;                // click clip, played on this object's audio source
    int i = 0;                              // state: index of the character shown
    // Optional: the price box's coin (shown with a price) and its "Owned" caption (shown instead
    // while an owned character is shown), and the names line with the character names, on which
    // the one shown is marked.
    platform::ObjectRef priceicon;
    platform::ObjectRef owned;
    platform::Ref<platform::Text> names;
    std::vector<std::string> gunnames;

    // Shared body materials (material-library names) whose main texture follows the character shown.
    std::string DroidMaterial = "DroidMaterial";
    std::string RobotMaterial = "RobotMaterial";
    std::string CarMaterial = "CarMaterial";
    // Their textures for characters 0, 1, 2 (texture-library names).
    std::string DroidTexture1 = "character0";
    std::string DroidTexture2 = "character1";
    std::string DroidTexture3 = "character2";
    std::string RobotTexture1 = "character0";
    std::string RobotTexture2 = "character1";
    std::string RobotTexture3 = "character2";
    std::string CarTexture1 = "character0";
    std::string CarTexture2 = "character1";
    std::string CarTexture3 = "character2";

    // Shows character index: owned ones become "Gun", others show their price and the buy button.
    void gunselected(int index);
    // Shows the previous character (wraps to the last).
    void left();
    // Shows the next character (wraps to the first).
    void right();
    // Buys the shown character when "Cash" covers its price; otherwise shows the notice.
    void buygun();

    // True when saved "costgun" + index holds index.
    static bool isOwned(int index);
    // The names line with `shown` marked (gold, bold): "Striker  -  Bulwark  -  Falcon".
    static std::string namesLine(const std::vector<std::string>& names, int shown);

    void onCreate() override;
    void onEnable() override;
    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    // Puts the texture set of the shown character on the three shared materials.
    void SwitchTexture();
    // The click, as a one-shot on this object's audio source.
    void playButtonSound();
    // The price box and the names line for the character shown.
    void showOwnership(bool isOwnedNow);
};
