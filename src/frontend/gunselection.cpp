// The character shop: browsing, ownership through the "costgun" keys, buying, liveries.
#include "frontend/gunselection.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/services/analytics.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"
#include "progress/savedkeys.h"
#include "progress/analytics_events.h"
#include "platform/core/list_entry.h"
#include "progress/buttonclick.h"

// Lets the player browse characters, buy them with saved cash and pick an owned one, and re-skins
// three materials to match. Enabling, left, right and a purchase all meet in gunselected, which
// updates the saved choice, price text, buy button, visible model, textures and ownership display.
// One costgun key per character holds its price until it is bought and its own index afterwards.
// The index i is shared state: buygun, SwitchTexture and showOwnership read it, so it must be set
// before they run.
void gunselection::registerType(platform::Registry& r) {
    r.add<gunselection>("gunselection")
        .field("Guns", &gunselection::Guns)
        .field("cost", &gunselection::cost)
        .field("guncost", &gunselection::guncost)
        .field("buybutton", &gunselection::buybutton)
        .field("nocash", &gunselection::nocash)
        .field("buttonSound", &gunselection::buttonSound)
        .field("DroidMaterial", &gunselection::DroidMaterial)
        .field("RobotMaterial", &gunselection::RobotMaterial)
        .field("CarMaterial", &gunselection::CarMaterial)
        .field("DroidTexture1", &gunselection::DroidTexture1)
        .field("DroidTexture2", &gunselection::DroidTexture2)
        .field("DroidTexture3", &gunselection::DroidTexture3)
        .field("RobotTexture1", &gunselection::RobotTexture1)
        .field("RobotTexture2", &gunselection::RobotTexture2)
        .field("RobotTexture3", &gunselection::RobotTexture3)
        .field("CarTexture1", &gunselection::CarTexture1)
        .field("CarTexture2", &gunselection::CarTexture2)
        .field("CarTexture3", &gunselection::CarTexture3)
        .field("priceicon", &gunselection::priceicon)
        .field("owned", &gunselection::owned)
        .field("names", &gunselection::names)
        .field("gunnames", &gunselection::gunnames)
        .op("gunselected", &gunselection::gunselected)
        .op("left", &gunselection::left)
        .op("right", &gunselection::right)
        .op("buygun", &gunselection::buygun);
}

platform::Ref<gunselection> gunselection::instance;

namespace {

// A character index the authored lists may not cover: one line and the step is skipped.
template <class T>
bool inRange(int index, const std::vector<T>& list, const char* listName) {
    return platform::listEntry(list, index, "gunselection", listName) != nullptr;
}

// A missing material or texture is only logged, so one bad name does not stop the remaining
// materials from being re-skinned.
void retexture(const std::string& material, const std::string& texture) {
    platform::MaterialPtr m = platform::MaterialLibrary::instance().get(material);
    if (!m) {
        platform::diag::warn("gunselection", "no material '" + material + "' to re-skin");
        return;
    }
    if (!m->setMainTexture(texture)) platform::diag::warn("gunselection", "no texture '" + texture + "'");
}

}  // namespace

// Character 2 priced 5000 has 5000 under its key and is locked; after the purchase the key holds
// 2. A price must therefore differ from its index unless the character is to be owned from the
// start, as character 0 priced 0 is.
bool gunselection::isOwned(int index) { return savedkeys::getInt(savedkeys::costgun(index)) == index; }

std::string gunselection::namesLine(const std::vector<std::string>& list, int shown) {
    std::string out;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (k) out += "  -  ";
        out += static_cast<int>(k) == shown ? "<color=#ffd24a><b>" + list[k] + "</b></color>" : list[k];
    }
    return out;
}

void gunselection::showOwnership(bool isOwnedNow) {
    setActive(owned, isOwnedNow);
    setActive(priceicon, !isOwnedNow);
    if (names && !gunnames.empty()) names->setText(namesLine(gunnames, i));
}

// The first living shop keeps instance; one created beside it does not take it over.
void gunselection::onCreate() {
    // A shop left over from an earlier menu load is gone by now and reads as none.
    if (!instance) instance = this;
}

void gunselection::onEnable() {
    progress::logEvent("Player_Selection_Show");
    platform::engine().setTimeScale(1.0);
    // This takes the same path as a press, click sound included.
    gunselected(0);
}

void gunselection::onStart() {
    i = 0;
    selectedgun = inRange(0, Guns, "Guns") ? Guns[0] : platform::ObjectRef();
    if (guncost) guncost->setText(!cost.empty() && cost[0] != 0 ? "$" + std::to_string(cost[0]) : "");
    savedkeys::setInt(savedkeys::Gun, 0);
    setActive(selectedgun, true);

    if (savedkeys::getInt(savedkeys::firsttime) < 0) savedkeys::setInt(savedkeys::firsttime, 0);
    // Seeding runs once per save. Repeated, it would write prices over the indices that mark
    // bought characters and lock them again. Once the flag is 1, a changed authored price no
    // longer reaches that save, since cost is reloaded from the keys below.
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
    if (!inRange(index, Guns, "Guns")) return;

    const bool have = isOwned(index);
    if (have) {
        // Only an owned character becomes the saved choice; browsing a locked one leaves the
        // previous choice in the key.
        savedkeys::setInt(savedkeys::Gun, index);
        if (guncost) guncost->setText("");
        setActive(buybutton, false);
    } else {
        if (guncost) guncost->setText(inRange(index, cost, "cost") ? std::to_string(cost[index]) : "");
        setActive(buybutton, true);
    }

    // i has to change before the two calls at the end, which read it for the textures and the
    // highlighted name.
    i = index;
    selectedgun = Guns[index];
    for (const platform::ObjectRef& gun : Guns) setActive(gun, false);
    setActive(selectedgun, true);
    SwitchTexture();
    showOwnership(have);
}

void gunselection::left() {
    i = i - 1;
    // With three characters, 0 wraps to 2. An empty list gives -1, which gunselected turns away.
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
    if (!inRange(i, cost, "cost")) return;

    const int cash = savedkeys::getInt(savedkeys::Cash);
    if (cash < cost[i]) {
        setActive(nocash, true);
        platform::DebugLog::line("Don't have enough money!!!");
        progress::logEvent("Player_Selection_Buy_Fail_" + std::to_string(i));
        return;
    }
    // The stored key still holds the price while the character is not owned.
    const std::string key = savedkeys::costgun(i);
    // The price must be read before the next line replaces it with the index. gunselected then
    // finds the character owned, so it is saved as the choice and the buy button goes away.
    savedkeys::spendCash(savedkeys::getInt(key));
    savedkeys::setInt(key, i);
    const int bought = i;
    gunselected(bought);
    progress::logEvent("Player_Selection_Buy_Success_" + std::to_string(bought));
}

// The index picks one texture for each of the three materials together. A character past the third
// returns before any change, so the textures last applied stay on.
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

void gunselection::playButtonSound() { progress::playClick(*this, buttonSound); }
