// The character shop: browsing, ownership through the "costgun" keys, buying, liveries.
#include "frontend/gunselection.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/services/analytics.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"
#include "progress/savedkeys.h"

platform::Ref<gunselection> gunselection::instance;

namespace {

void logEvent(const std::string& name) {
    if (platform::AnalyticsLog* log = platform::engine().services().analytics) log->logEvent(name);
}

void setActive(const platform::ObjectRef& obj, bool on) {
    if (obj) obj->setActive(on);
}

// A character index the authored lists may not cover: one line and the step is skipped.
bool inRange(int index, std::size_t size, const char* list) {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
    platform::diag::warn("gunselection", "character " + std::to_string(index) + " is outside " + list + " (" +
                                             std::to_string(size) + " entries)");
    return false;
}

void retexture(const std::string& material, const std::string& texture) {
    platform::MaterialPtr m = platform::MaterialLibrary::instance().get(material);
    if (!m) {
        platform::diag::warn("gunselection", "no material '" + material + "' to re-skin");
        return;
    }
    if (!m->setMainTexture(texture)) platform::diag::warn("gunselection", "no texture '" + texture + "'");
}

}  // namespace

bool gunselection::isOwned(int index) { return savedkeys::getInt(savedkeys::costgun(index)) == index; }

void gunselection::onCreate() {
    // A shop left over from an earlier menu load is gone by now and reads as none.
    if (!instance) instance = this;
}

void gunselection::onEnable() {
    logEvent("Player_Selection_Show");
    platform::engine().setTimeScale(1.0);
    gunselected(0);
}

void gunselection::onStart() {
    i = 0;
    selectedgun = inRange(0, Guns.size(), "Guns") ? Guns[0] : platform::ObjectRef();
    if (guncost) guncost->setText(!cost.empty() && cost[0] != 0 ? "$" + std::to_string(cost[0]) : "");
    savedkeys::setInt(savedkeys::Gun, 0);
    setActive(selectedgun, true);

    if (savedkeys::getInt(savedkeys::firsttime) < 0) savedkeys::setInt(savedkeys::firsttime, 0);
    if (savedkeys::getInt(savedkeys::firsttime) == 0) {
        for (std::size_t k = 0; k < cost.size(); ++k) savedkeys::setInt(savedkeys::costgun(static_cast<int>(k)), cost[k]);
        savedkeys::setInt(savedkeys::firsttime, 1);
    }
    // A bought character's entry holds its index from here on.
    for (std::size_t k = 0; k < cost.size(); ++k) cost[k] = savedkeys::getInt(savedkeys::costgun(static_cast<int>(k)));
    setActive(buybutton, false);
}

void gunselection::gunselected(int index) {
    playButtonSound();
    if (!inRange(index, Guns.size(), "Guns")) return;

    if (isOwned(index)) {
        savedkeys::setInt(savedkeys::Gun, index);
        if (guncost) guncost->setText("");
        setActive(buybutton, false);
    } else {
        if (guncost) guncost->setText(inRange(index, cost.size(), "cost") ? std::to_string(cost[index]) : "");
        setActive(buybutton, true);
    }

    i = index;
    selectedgun = Guns[index];
    for (const platform::ObjectRef& gun : Guns) setActive(gun, false);
    setActive(selectedgun, true);
    SwitchTexture();
}

void gunselection::left() {
    i = i - 1;
    if (i < 0) i = static_cast<int>(Guns.size()) - 1;
    gunselected(i);
}

void gunselection::right() {
    i = i + 1;
    if (i >= static_cast<int>(Guns.size())) i = 0;
    gunselected(i);
}

void gunselection::buygun() {
    playButtonSound();
    if (!inRange(i, cost.size(), "cost")) return;

    const int cash = savedkeys::getInt(savedkeys::Cash);
    if (cash < cost[i]) {
        setActive(nocash, true);
        platform::DebugLog::line("Don't have enough money!!!");
        logEvent("Player_Selection_Buy_Fail_" + std::to_string(i));
        return;
    }
    // The stored key still holds the price while the character is not owned.
    const std::string key = savedkeys::costgun(i);
    savedkeys::spendCash(savedkeys::getInt(key));
    savedkeys::setInt(key, i);
    const int bought = i;
    gunselected(bought);
    logEvent("Player_Selection_Buy_Success_" + std::to_string(bought));
}

void gunselection::SwitchTexture() {
    const std::string* droid = nullptr;
    const std::string* robot = nullptr;
    const std::string* car = nullptr;
    switch (i) {
        case 0: droid = &DroidTexture1, robot = &RobotTexture1, car = &CarTexture1; break;
        case 1: droid = &DroidTexture2, robot = &RobotTexture2, car = &CarTexture2; break;
        case 2: droid = &DroidTexture3, robot = &RobotTexture3, car = &CarTexture3; break;
        default: return;  // only three liveries exist
    }
    retexture(DroidMaterial, *droid);
    retexture(RobotMaterial, *robot);
    retexture(CarMaterial, *car);
}

void gunselection::playButtonSound() {
    if (buttonSound.empty()) return;
    if (platform::AudioSource* src = object().getComponent<platform::AudioSource>()) src->playOneShot(buttonSound);
}
