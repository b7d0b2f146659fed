// feedback: the star-rating panel. A press lights the stars up to it; four or more close
// the panel, fewer show the OK button.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
class UiImage;
}  // namespace platform

class feedback : public platform::Component {
public:
    std::vector<platform::Ref<platform::UiImage>> stars;  // star glyphs, first star first
    platform::ObjectRef ok;                               // shown after a low rating
    std::string storeurl;                                 // the store page opened by OpenStore

    // A star button, passing its star number counted from 1.
    void starfeedback(int starindex);
    // Opens the store page when the network is reachable (http/https links only).
    void OpenStore();

    void onEnable() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
