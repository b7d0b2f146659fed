// crosspromoz: two promotion icons side by side, one step further on each showing; a
// pressed icon opens its game's link.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class crosspromoz : public platform::Component {
public:
    std::vector<std::string> icons;                // promotion icon sprites, at least two
    std::vector<platform::ObjectRef> placeholder;  // the two icon slots, each with an Image
    int current = 0;                               // first icon of the next pair
    int first = 0;                                 // state: icon in slot 0
    int second = 1;                                // state: icon in slot 1
    std::vector<std::string> gameurls;             // each icon's game link, same indices as icons

    // Fills the two slots with the next pair and plays "crosspromo".
    void iconshow();
    // Slot 0 pressed: opens the link of icon `first` when online.
    void iconpres1();
    // Slot 1 pressed: opens the link of icon `second` when online.
    void iconpres2();

    void onEnable() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    // Opens gameurls[index] when the network is reachable.
    void openGame(int index);
};
