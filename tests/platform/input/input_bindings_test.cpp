// InputBindings: binding a key or pad button (conflicts by shared moments, reserved keys),
// and reading a table back from JSON strictly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/input_bindings.h"
#include "support/case_names.h"

namespace {

using platform::ActionBinding;
using platform::BindOutcome;
using platform::InputBindings;
using Result = BindOutcome::Result;

// Two forms: "Walk" and "Fly" are on one key (never live together), "Fire" is live in both.
constexpr unsigned kFoot = 1, kAir = 2;
// Two actions conflict when their masks share a bit. Walk (1) and Fly (2) give 1 & 2 = 0, so both
// may hold "w" and "dpup"; Fire (3) overlaps every other action. Horn starts with no pad button,
// which leaves it free for the pad cases.
InputBindings table() {
    return InputBindings({
        {"Walk", "Walk", kFoot, {"w", "Up"}, "dpup"},
        {"Fly", "Fly", kAir, {"w"}, "dpup"},
        {"Fire", "Fire", kFoot | kAir, {"j"}, "righttrigger"},
        {"Horn", "Horn", kAir, {"h"}, ""},
    });
}

// One attempt to bind: pad chooses between bindPad and bindKey, and holder is empty unless the
// result is Conflict.
struct BindCase {
    const char* label;
    bool pad;
    const char* action;
    const char* input;
    Result want;
    const char* holder;  // the conflict's other action
};

class Binding : public ::testing::TestWithParam<BindCase> {};

// Runs a case on a fresh table, so no case depends on what another has bound.
TEST_P(Binding, BindsOrRefusesLeavingTheTableAsItWas) {
    const BindCase& c = GetParam();
    InputBindings b = table();
    // The JSON form serves as a snapshot of the whole table, so a refusal that touched some other
    // action would show as well.
    const nlohmann::json before = b.toJson();
    const BindOutcome out = c.pad ? b.bindPad(c.action, c.input) : b.bindKey(c.action, c.input);
    EXPECT_EQ(out.result, c.want);
    // Checked for each result, so an outcome without a conflict must leave the holder empty.
    EXPECT_EQ(out.holder, c.holder);
    if (c.want == Result::Bound) {
        const ActionBinding* a = b.find(c.action);
        ASSERT_NE(a, nullptr);
        // Checks for a change and not for the exact name, since an alias such as "south" need not
        // be stored as it was given. A const JSON value may not be indexed by an absent key, so
        // toJson has to list Horn's pad even while it is empty.
        if (c.pad) EXPECT_NE(a->pad, before["pad"][c.action].get<std::string>());
        else EXPECT_EQ(a->keys.size(), 1u) << "a new key replaces all the action's keys";
        EXPECT_FALSE(b.isDefault());
    } else {
        EXPECT_EQ(b.toJson(), before) << "a refused binding changes nothing";
    }
}

// The conflict cases follow the masks. Walk on "j" meets Fire: 1 & 3 = 1, refused. Walk on "h"
// meets Horn: 1 & 2 = 0, allowed. Fire on "h" meets Horn: 3 & 2 = 2, refused, so the check works
// whichever action is being bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, Binding,
    ::testing::Values(BindCase{"a free key", false, "Walk", "k", Result::Bound, ""},
                      BindCase{"a key spelled as devices do", false, "Walk", "Left Shift", Result::Bound, ""},
                      BindCase{"the key of an action live at the same moment", false, "Walk", "j", Result::Conflict, "Fire"},
                      BindCase{"the key of an action never live with it", false, "Walk", "h", Result::Bound, ""},
                      BindCase{"a shared moment either way", false, "Fire", "h", Result::Conflict, "Horn"},
                      BindCase{"exactly what it has", false, "Fly", "w", Result::Unchanged, ""},
                      BindCase{"escape is kept", false, "Walk", "escape", Result::Reserved, ""},
                      BindCase{"fullscreen's key is kept", false, "Walk", "f11", Result::Reserved, ""},
                      BindCase{"the left mouse button is kept", false, "Walk", "mouse left", Result::Reserved, ""},
                      BindCase{"no such key", false, "Walk", "no such key", Result::Unknown, ""},
                      BindCase{"no such action", false, "Swim", "k", Result::Unknown, ""},
                      BindCase{"a free pad button", true, "Horn", "x", Result::Bound, ""},
                      BindCase{"a pad alias", true, "Horn", "south", Result::Bound, ""},
                      BindCase{"a trigger", true, "Horn", "lefttrigger", Result::Bound, ""},
                      BindCase{"a pad button of the same moment", true, "Horn", "righttrigger", Result::Conflict, "Fire"},
                      BindCase{"a pad button of the other form", true, "Walk", "dpup", Result::Unchanged, ""},
                      BindCase{"no such pad button", true, "Horn", "turbo", Result::Unknown, ""}),
    testsupport::NameFromLabel());

// The defaults are the bindings the table was built with, and a reset restores both keys and pad
// buttons. "Up" comes back as "up".
TEST(BindingTable, ResetGoesBackToTheFirstKeys) {
    InputBindings b = table();
    ASSERT_EQ(b.bindKey("Walk", "k").result, Result::Bound);
    ASSERT_EQ(b.bindPad("Horn", "x").result, Result::Bound);
    b.resetToDefaults();
    EXPECT_TRUE(b.isDefault());
    EXPECT_EQ(b.find("Walk")->keys, (std::vector<std::string>{"w", "up"})) << "names normalized as the input system spells them";
}

TEST(BindingTable, JsonRoundTripsAndKeepsDefaultsForWhatItLeavesOut) {
    InputBindings b = table();
    ASSERT_EQ(b.bindKey("Walk", "k").result, Result::Bound);
    // A second table still at its defaults, so Walk on "k" can reach it through the JSON alone.
    InputBindings read = table();
    std::string error;
    ASSERT_TRUE(read.fromJson(b.toJson(), &error)) << error;
    EXPECT_EQ(read.toJson(), b.toJson());

    // Horn is given, Walk is left out and "Gone" is not in the table: the first is applied, the
    // second keeps its default, and the third is passed over without an error.
    InputBindings partial = table();
    ASSERT_TRUE(partial.fromJson(nlohmann::json::parse(R"({"keys": {"Horn": ["g"], "Gone": ["z"]}})"), &error)) << error;
    EXPECT_EQ(partial.find("Horn")->keys, (std::vector<std::string>{"g"}));
    EXPECT_EQ(partial.find("Walk")->keys, (std::vector<std::string>{"w", "up"})) << "left out: its default";
    EXPECT_EQ(partial.find("Gone"), nullptr) << "an action this game no longer has is skipped";
}

// The json text must parse, since the test parses it before the table sees it; what is wrong is
// its shape or its names.
struct BadTable {
    const char* label;
    const char* json;
    const char* says;
};

class BadBindings : public ::testing::TestWithParam<BadTable> {};

// Loading is all or nothing: after a refusal the table must equal the snapshot taken before it.
TEST_P(BadBindings, AreRefusedWithTheTableUnchanged) {
    InputBindings b = table();
    const nlohmann::json before = b.toJson();
    std::string error;
    EXPECT_FALSE(b.fromJson(nlohmann::json::parse(GetParam().json), &error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(b.toJson(), before);
}

// A table from JSON meets the same rules as a binding made by hand, reserved keys and conflicts
// included. Horn on "j" is refused because Horn (2) and Fire (3) share bit 2, although the text
// never mentions Fire.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindings,
    ::testing::Values(BadTable{"not an object", "[1]", "not an object"},
                      BadTable{"keys as a list", R"({"keys": ["w"]})", "\"keys\" must be an object"},
                      BadTable{"a key that is a number", R"({"keys": {"Walk": [7]}})", "list of key names"},
                      BadTable{"a key no keyboard has", R"({"keys": {"Walk": ["warp"]}})", "\"warp\""},
                      BadTable{"a reserved key", R"({"keys": {"Walk": ["escape"]}})", "\"escape\""},
                      BadTable{"a pad button no pad has", R"({"pad": {"Horn": "turbo"}})", "\"turbo\""},
                      BadTable{"a pad entry that is a list", R"({"pad": {"Horn": ["x"]}})", "pad button name"},
                      BadTable{"two actions of one moment on one key", R"({"keys": {"Horn": ["j"]}})", "\"j\""},
                      BadTable{"two actions of one moment on one pad button", R"({"pad": {"Horn": "righttrigger"}})",
                               "\"righttrigger\""}),
    testsupport::NameFromLabel());

}  // namespace
