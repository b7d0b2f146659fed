// The character shop: seeding, ownership, buying, browsing, liveries and its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "frontend/gunselection.h"
#include "platform/audio/audio_system.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"
#include "progress/savedkeys.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

using json = nlohmann::json;

// Same helper as in the settings tests; the unnamed namespace keeps the two definitions from
// clashing at link time. Here the active flag matters, since models and notices start hidden.
json node(const std::string& name, bool active = true) { return json{{"name", name}, {"id", name}, {"active", active}}; }

// A menu with the character panel: the shop, its models, the price label, buy button and notice.
std::string shopScene(const std::vector<int>& prices, json extraShopFields = json::object()) {
    json panel = node("Shop");
    json guns = json::array();
    panel["children"] = json::array();
    for (std::size_t k = 0; k < prices.size(); ++k) {
        const std::string name = "Gun" + std::to_string(k);
        // Models start inactive, so a visible one was raised by the shop. The guns list follows
        // the order of the prices, which ties model k to price k.
        panel["children"].push_back(node(name, false));
        guns.push_back("#" + name);
    }
    json price = node("Price");
    // The placeholder text makes an empty label meaningful: a test that finds "" knows the shop
    // wrote it.
    price["components"] = json::array({{{"type", "Text"}, {"text", "unset"}}});
    panel["children"].push_back(price);
    panel["children"].push_back(node("Buy"));
    panel["children"].push_back(node("NoCash", false));
    // The price box's coin and "Owned" caption and the names line (listed only when a test asks).
    panel["children"].push_back(node("PriceCoin"));
    panel["children"].push_back(node("Owned", false));
    json names = node("Names");
    names["components"] = json::array({{{"type", "Text"}, {"text", "unset"}}});
    panel["children"].push_back(names);

    json shop = {{"type", "gunselection"}, {"Guns", guns},       {"cost", prices},     {"guncost", "#Price"},
                 {"buybutton", "#Buy"},    {"nocash", "#NoCash"}, {"buttonSound", "click"}};
    // Extra fields are copied over the defaults, so a test can add a field or replace one by using
    // the same key.
    for (auto& [k, v] : extraShopFields.items()) shop[k] = v;
    // The panel carries its own audio source beside the shop, which is what the button clicks are
    // played on.
    panel["components"] = json::array({{{"type", "AudioSource"}}, shop});

    // Plain white bodies until the shop re-skins them.
    json mats = json::array();
    for (const char* m : {"DroidMaterial", "RobotMaterial", "CarMaterial"}) mats.push_back({{"name", m}, {"texture", "white"}});
    json materials = node("Materials");
    materials["components"] = json::array({{{"type", "MaterialSet"}, {"materials", mats}}});

    return json{{"objects", json::array({materials, panel})}}.dump();
}

// Prices double as ownership marks. The stored cost of character k is its price until it is bought
// and k afterwards, so a cost equal to the index means owned. Character 0 with price 0 is
// therefore owned from the start, while 500 at index 1 and 1500 at index 2 are for sale.
const std::vector<int> kPrices = {0, 500, 1500};

// Shared base for the shop tests. A test may first put values in the store, then calls open() to
// load the scene, drives the shop through its own methods and checks the saved keys, the visible
// objects and the analytics events.
class ShopFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        // Counts diagnostics by tag alone, whatever their severity or text, so a test can check
        // that the shop complained without depending on the wording.
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view) {
            if (tag == "gunselection") ++warnings;
        });
        platform::DebugLog::setEcho(false);
        platform::DebugLog::setObserver([this](std::string_view line) { debugLines.emplace_back(line); });
    }
    // Both observers capture this fixture and must be removed before it is destroyed. Echo is
    // restored for the tests that follow in the same process.
    void TearDown() override {
        platform::diag::setObserver(nullptr);
        platform::DebugLog::setObserver(nullptr);
        platform::DebugLog::setEcho(true);
        EngineFixture::TearDown();
    }

    // The returned reference is good until the next load. A second open() destroys the scene with
    // its shop, so use the new return value from then on.
    gunselection& open(const std::vector<int>& prices = kPrices, json extra = json::object()) {
        load(shopScene(prices, std::move(extra)));
        step();
        return *obj("/Shop")->getComponent<gunselection>();
    }
    // A missing key reads as 0, so a result of 0 does not prove that the key was written.
    int key(const std::string& k) { return store.getInt(k, 0); }
    std::string label() { return obj("/Shop/Price")->getComponent<platform::Text>()->text; }
    bool active(const std::string& path) { return obj(path)->activeSelf(); }
    // Returns the index of the visible model, or -1 when none or several are visible, so a model
    // left on by mistake fails the test. The comma keeps both updates under the if: the index is
    // noted and the count raised for each active model.
    int shownGun(std::size_t count) {
        int shown = -1, n = 0;
        for (std::size_t k = 0; k < count; ++k)
            if (active("/Shop/Gun" + std::to_string(k))) shown = static_cast<int>(k), ++n;
        return n == 1 ? shown : -1;  // exactly one model is up
    }
    int countEvent(const std::string& name) {
        int n = 0;
        for (const auto& e : analytics.events()) n += e == name;
        return n;
    }
    static platform::TexturePtr texture(const char* name) { return platform::TextureLibrary::instance().get(name); }
    // Reads the texture from the shared material library, not from a model, because the shop
    // changes liveries by changing the shared materials.
    static platform::TexturePtr skin(const char* material) {
        return platform::MaterialLibrary::instance().get(material)->mainTexture();
    }

    int warnings = 0;
    std::vector<std::string> debugLines;
};

// These subclasses add nothing; they give each group of tests its own suite name for filtering and
// reports.
class ShopSeeding : public ShopFixture {};
class ShopPrices : public ShopFixture {};
class ShopOwnership : public ShopFixture {};
class ShopBrowsing : public ShopFixture {};
class ShopLiveries : public ShopFixture {};
class ShopSounds : public ShopFixture {};
class ShopInstance : public ShopFixture {};

// On the first visit the authored prices are written to the store and firsttime becomes 1. From
// then on the store decides.
TEST_F(ShopSeeding, FirstRunSeedsThePriceListOnce) {
    gunselection& shop = open();
    EXPECT_EQ(key("costgun0"), 0);
    EXPECT_EQ(key("costgun1"), 500);
    EXPECT_EQ(key("costgun2"), 1500);
    EXPECT_EQ(key("firsttime"), 1);
    EXPECT_EQ(key("Gun"), 0);
    EXPECT_EQ(shop.cost, kPrices);
    EXPECT_EQ(shop.i, 0);
    EXPECT_EQ(shownGun(3), 0);
    EXPECT_FALSE(active("/Shop/Buy"));
    EXPECT_EQ(label(), "");  // a free first character shows no price

    // A second visit finds the keys seeded and reads them back instead.
    store.setInt("costgun1", 1);
    // The authored 700 and 900 are ignored. The cost list is rebuilt from the store as 0, 1 and
    // 1500, where the 1 at index 1 marks that character as owned.
    open({0, 700, 900});
    EXPECT_EQ(key("costgun1"), 1);
    EXPECT_EQ(key("costgun2"), 1500);
    EXPECT_EQ(obj("/Shop")->getComponent<gunselection>()->cost, (std::vector<int>{0, 1, 1500}));
}

// A negative marker counts as not yet seeded: it is set to 1 and the prices are written as on a
// first run.
TEST_F(ShopSeeding, NegativeFirsttimeIsRepairedAndSeeds) {
    store.setInt("firsttime", -3);
    open();
    EXPECT_EQ(key("firsttime"), 1);
    EXPECT_EQ(key("costgun2"), 1500);
}

TEST_F(ShopPrices, OnlyTheFirstLabelCarriesTheCurrencySign) {
    // A price of 250 differs from index 0, so here even the first character is for sale. The sign
    // appears on the label written when an unseeded shop opens, not on those written while
    // browsing.
    gunselection& shop = open({250, 500, 1500});
    EXPECT_EQ(label(), "$250");
    shop.right();
    EXPECT_EQ(label(), "500");
    shop.left();
    EXPECT_EQ(label(), "250");  // seeded now: character 0 is for sale and shows no sign
    EXPECT_TRUE(active("/Shop/Buy"));
}

// One balance to try against the price of 500 for character 1. The label also supplies the test
// name through NameFromLabel.
struct Purchase {
    const char* label;
    int cash;
    bool bought;
};

class ShopPurchase : public ShopFixture, public ::testing::WithParamInterface<Purchase> {};

TEST_P(ShopPurchase, BuysOnlyWithEnoughCoins) {
    const Purchase p = GetParam();
    store.setInt("Cash", p.cash);
    gunselection& shop = open();
    shop.right();
    // An assertion that stops the test, since buygun acts on the character being shown and the
    // checks below would mean nothing for another one.
    ASSERT_EQ(shop.i, 1);
    EXPECT_EQ(label(), "500");
    EXPECT_TRUE(active("/Shop/Buy"));
    EXPECT_EQ(key("Gun"), 0);  // browsing to an unowned character keeps the choice

    shop.buygun();
    if (p.bought) {
        EXPECT_EQ(key("Cash"), p.cash - 500);
        // The price of 500 is replaced by the character's own index, which is the ownership mark
        // that isOwned reports.
        EXPECT_EQ(key("costgun1"), 1);
        EXPECT_TRUE(gunselection::isOwned(1));
        EXPECT_EQ(key("Gun"), 1);
        EXPECT_EQ(label(), "");
        EXPECT_FALSE(active("/Shop/Buy"));
        EXPECT_FALSE(active("/Shop/NoCash"));
        EXPECT_EQ(countEvent("Player_Selection_Buy_Success_1"), 1);
        EXPECT_EQ(countEvent("Player_Selection_Buy_Fail_1"), 0);
    } else {
        // A refused purchase must leave everything saved as it was: balance, price and chosen
        // character. What changes is the notice and a failure event that ends in the character's
        // index.
        EXPECT_EQ(key("Cash"), p.cash);
        EXPECT_EQ(key("costgun1"), 500);
        EXPECT_FALSE(gunselection::isOwned(1));
        EXPECT_EQ(key("Gun"), 0);
        EXPECT_EQ(label(), "500");
        EXPECT_TRUE(active("/Shop/Buy"));
        EXPECT_TRUE(active("/Shop/NoCash"));
        EXPECT_EQ(countEvent("Player_Selection_Buy_Fail_1"), 1);
        EXPECT_EQ(countEvent("Player_Selection_Buy_Success_1"), 0);
        // The splash turns the debug log off for the whole process; the line is only seen before that.
        if (platform::DebugLog::enabled()) {
            EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(), "Don't have enough money!!!"), 1);
        }
    }
}

// 500 and 499 sit on either side of the limit, so a comparison that demanded more than the price
// would fail the first case. 2000 leaves 1500, and 0 covers an empty purse.
INSTANTIATE_TEST_SUITE_P(Balances, ShopPurchase,
                         ::testing::Values(Purchase{"exactly the price buys", 500, true},
                                           Purchase{"one coin short is refused", 499, false},
                                           Purchase{"plenty buys", 2000, true}, Purchase{"no coins is refused", 0, false}),
                         testsupport::NameFromLabel());

// A store edited by hand can hold any price; paying it never wraps the balance around.
struct OddPrice {
    const char* label;
    int cash;
    int price;
    int cashAfter;
};

class ShopOddPrice : public ShopFixture, public ::testing::WithParamInterface<OddPrice> {};

// Setting firsttime to 1 skips the seeding, which would otherwise overwrite the odd price with the
// authored 500. Whatever the price, the purchase goes through and the character ends up owned.
TEST_P(ShopOddPrice, PayingAStoredPriceStaysWithinTheBalanceRange) {
    const OddPrice p = GetParam();
    store.setInt("Cash", p.cash);
    store.setInt("firsttime", 1);
    store.setInt("costgun1", p.price);
    gunselection& shop = open();
    shop.right();
    shop.buygun();
    EXPECT_EQ(key("Cash"), p.cashAfter);
    EXPECT_TRUE(gunselection::isOwned(1));
}

// Paying subtracts the price, so -50 turns 100 into 150. For the smallest int, 100 minus
// -2147483648 is 2147483748, which is 101 above the largest int; the balance stops at 2147483647
// instead of wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(
    Prices, ShopOddPrice,
    ::testing::Values(OddPrice{"an ordinary price", 800, 500, 300}, OddPrice{"a free robot", 7, 0, 7},
                      OddPrice{"a negative price adds coins", 100, -50, 150},
                      OddPrice{"the smallest int stops at the top", 100, std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max()}),
    testsupport::NameFromLabel());

// What the price box and the names line show as the player browses and buys.
TEST_F(ShopOwnership, ThePriceBoxSaysOwnedAndTheNamesLineMarksTheRobotShown) {
    // 600 coins pay for the robot at 500 and leave 100, too few for the one at 1500, so a single
    // run covers both a purchase and a refusal.
    store.setInt("Cash", 600);
    const json fields = {{"priceicon", "#PriceCoin"}, {"owned", "#Owned"}, {"names", "#Names"},
                         {"gunnames", {"Striker", "Bulwark", "Falcon"}}};
    gunselection& shop = open(kPrices, fields);
    // The steps build on one another and must stay in this order: each acts on the robot and the
    // balance the previous one left. The first has no action, because it checks what open()
    // already shows.
    const struct Step {
        const char* what;
        void (gunselection::*action)();
        int shown;
        bool owned;
    } steps[] = {{"the free first robot", nullptr, 0, true},
                 {"a robot for sale", &gunselection::right, 1, false},
                 {"bought", &gunselection::buygun, 1, true},
                 {"one too dear", &gunselection::right, 2, false},
                 {"refused", &gunselection::buygun, 2, false},
                 {"round to the first", &gunselection::right, 0, true}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.action) (shop.*st.action)();
        EXPECT_EQ(shop.i, st.shown);
        EXPECT_EQ(active("/Shop/Owned"), st.owned);
        // The coin and the caption exclude each other: an owned robot shows "Owned" and no coin,
        // one for sale shows the coin and its price.
        EXPECT_EQ(active("/Shop/PriceCoin"), !st.owned);
        EXPECT_EQ(label(), st.owned ? "" : std::to_string(kPrices[static_cast<std::size_t>(st.shown)]))
            << "the price label keeps its rule";
        EXPECT_EQ(obj("/Shop/Names")->getComponent<platform::Text>()->text,
                  gunselection::namesLine({"Striker", "Bulwark", "Falcon"}, st.shown));
    }
    // The loop compares against namesLine itself, so the exact text is pinned down here once:
    // names joined by a spaced dash, with the highlight around the robot shown.
    EXPECT_EQ(gunselection::namesLine({"Striker", "Bulwark", "Falcon"}, 1),
              "Striker  -  <color=#ffd24a><b>Bulwark</b></color>  -  Falcon");
    EXPECT_EQ(warnings, 0);
}

// 1500 coins buy character 2 exactly. After the reload its stored cost is 2, its own index, while
// character 1 still costs 500, so ownership survives through the store alone.
TEST_F(ShopOwnership, OwnershipOutlivesAReloadOfTheMenu) {
    store.setInt("Cash", 1500);
    gunselection& first = open();
    first.right();
    first.right();
    first.buygun();
    ASSERT_EQ(key("Gun"), 2);
    ASSERT_EQ(key("Cash"), 0);
    const platform::Ref<gunselection> earlier(&first);

    gunselection& again = open();
    // The earlier shop died with its scene (its handle reads empty even where the allocator
    // hands its memory to the new shop), and the new scene's shop is the one instance.
    EXPECT_FALSE(earlier);
    EXPECT_EQ(gunselection::instance.get(), obj("/Shop")->getComponent<gunselection>());
    EXPECT_EQ(gunselection::instance.get(), &again);
    EXPECT_EQ(key("Gun"), 0);                        // reopening shows the owned character 0
    EXPECT_EQ(again.cost, (std::vector<int>{0, 500, 2}));
    // One step left of character 0 wraps to 2. Because it is owned, showing it also makes it the
    // saved choice, without a purchase.
    again.left();
    EXPECT_EQ(again.i, 2);
    EXPECT_EQ(key("Gun"), 2);
    EXPECT_EQ(label(), "");
    EXPECT_FALSE(active("/Shop/Buy"));
}

// With seeding marked as done and no price keys, every cost reads 0. For character 0 that equals
// its index, so it is owned; for character 1 it does not, so it is for sale at 0. Buying it takes
// no coins but still writes the mark 1, which makes it owned.
TEST_F(ShopSeeding, MissingKeyAfterSeedingIsAFreeCharacter) {
    store.setInt("firsttime", 1);
    store.setInt("Cash", 40);
    gunselection& shop = open();
    EXPECT_EQ(shop.cost, (std::vector<int>{0, 0, 0}));
    shop.right();
    EXPECT_EQ(label(), "0");
    EXPECT_TRUE(active("/Shop/Buy"));
    shop.buygun();
    EXPECT_EQ(key("Cash"), 40);
    EXPECT_EQ(key("costgun1"), 1);
    EXPECT_EQ(key("Gun"), 1);
}

TEST_F(ShopBrowsing, BrowsingWrapsAroundBothWays) {
    gunselection& shop = open();
    struct Move {
        bool right;
        int shown;
    };
    // Each entry starts from where the last one ended. From 0 a step left goes to 2, and from 2 a
    // step right goes back to 0; both ends are crossed once.
    const Move moves[] = {{false, 2}, {false, 1}, {false, 0}, {true, 1}, {true, 2}, {true, 0}, {true, 1}};
    for (const Move& m : moves) {
        m.right ? shop.right() : shop.left();
        EXPECT_EQ(shop.i, m.shown);
        EXPECT_EQ(shownGun(3), m.shown);
        EXPECT_EQ(shop.selectedgun.get(), obj("/Shop/Gun" + std::to_string(m.shown)));
    }
}

TEST_F(ShopLiveries, ShowingACharacterReskinsTheSharedMaterials) {
    // The extra field replaces the robot body's texture for character 1 alone; the droid and the
    // car still take that character's common texture.
    gunselection& shop = open(kPrices, {{"RobotTexture2", "stripes"}});
    EXPECT_EQ(skin("DroidMaterial"), texture("character0"));
    shop.right();
    EXPECT_EQ(skin("DroidMaterial"), texture("character1"));
    EXPECT_EQ(skin("RobotMaterial"), texture("stripes"));
    EXPECT_EQ(skin("CarMaterial"), texture("character1"));
    shop.right();  // not owned: the livery follows anyway
    for (const char* m : {"DroidMaterial", "RobotMaterial", "CarMaterial"}) EXPECT_EQ(skin(m), texture("character2"));
}

TEST_F(ShopLiveries, AFourthCharacterKeepsTheLastLivery) {
    // The fourth price is 3, equal to its index, so the character is owned and becomes the saved
    // choice. Character 2 is shown first to put its livery in place, and it must still be there
    // after the switch, as the fourth has none of its own.
    gunselection& shop = open({0, 500, 1500, 3});
    shop.gunselected(2);
    shop.gunselected(3);  // priced at its own index: owned
    EXPECT_EQ(shownGun(4), 3);
    EXPECT_EQ(key("Gun"), 3);
    for (const char* m : {"DroidMaterial", "RobotMaterial", "CarMaterial"}) EXPECT_EQ(skin(m), texture("character2"));
}

TEST_F(ShopBrowsing, AnIndexPastTheModelsIsSkippedWithOneLine) {
    gunselection& shop = open();
    shop.right();
    // Drops anything counted while opening and browsing, so the 2 below stands for the two bad
    // calls: one past the end and one negative. Neither may move the index, the visible model or
    // the saved choice.
    warnings = 0;
    shop.gunselected(7);
    shop.gunselected(-1);
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(shop.i, 1);
    EXPECT_EQ(shownGun(3), 1);
    EXPECT_EQ(key("Gun"), 0);
}

// Buying character 1 makes it the saved choice, yet reopening goes back to character 0 and saves
// that instead. Time is stopped while the panel is hidden, so the scale of 1.0 afterwards must
// have been set by the reopening.
TEST_F(ShopBrowsing, EachOpeningShowsCharacterZeroAtFullSpeed) {
    store.setInt("Cash", 500);
    gunselection& shop = open();
    EXPECT_EQ(countEvent("Player_Selection_Show"), 1);
    shop.right();
    shop.buygun();
    obj("/Shop")->setActive(false);
    engine->setTimeScale(0.0);
    obj("/Shop")->setActive(true);
    EXPECT_EQ(countEvent("Player_Selection_Show"), 2);
    EXPECT_EQ(engine->time().timeScale(), 1.0);
    EXPECT_EQ(shop.i, 0);
    EXPECT_EQ(shownGun(3), 0);
    EXPECT_EQ(key("Gun"), 0);
}

TEST_F(ShopSounds, ButtonsClickOnTheShopsOwnSource) {
    // The shop fixture adds no audio system, so this test adds one before the scene with its audio
    // source is loaded.
    auto& audio = engine->addSystem(std::make_unique<platform::AudioSystem>(false));
    gunselection& shop = open();
    // The baseline is taken after opening, so sounds already playing do not matter. No step
    // follows, so the first click still counts as playing when the second is checked.
    const int before = audio.playingCount();
    shop.right();
    EXPECT_EQ(audio.playingCount(), before + 1);
    shop.buygun();  // refused, but it still clicks
    EXPECT_EQ(audio.playingCount(), before + 2);
}

// Loading a scene without a shop must empty the static instance, so code that checks it first does
// not reach a destroyed shop.
TEST_F(ShopInstance, TheInstanceReadsNoneOnceItsSceneIsGone) {
    gunselection& shop = open();
    EXPECT_EQ(gunselection::instance.get(), &shop);
    load(json{{"objects", json::array({node("Empty")})}}.dump());
    step();
    EXPECT_FALSE(gunselection::instance);
}

}  // namespace
