// InputSystem's actions: a rebound key drives the action's virtual button and the axes, the
// bindings go into the checkpoint a replay starts from, pads coming and going, rumble, and
// the controller database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include "platform/input/input_system.h"
#include "platform/ui/ui_fixture.h"

namespace {

using platform::BindOutcome;
using platform::InputSystem;

// Loads a scene with a single bare object, enough for the engine to step frames while the tests
// drive the input.
class InputActions : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        load(R"({"objects":[{"name":"World"}]})");
    }
    // Queues the press and runs one frame, but never queues a release, so the key stays held for
    // the rest of the test.
    void tap(const char* key) {
        input->queueKey(key, true);
        step();
    }
};

TEST_F(InputActions, AReboundKeyDrivesTheActionAndTheOldOneNoLonger) {
    ASSERT_EQ(input->bindKey("Jump", "l").result, BindOutcome::Result::Bound);
    tap("space");
    EXPECT_FALSE(input->getButton("Jump")) << "space is no longer Jump";
    tap("l");
    EXPECT_TRUE(input->getButtonDown("Jump"));
    EXPECT_TRUE(input->actionDown("Jump"));
    EXPECT_TRUE(input->actionHeld("Jump"));
}

// Moves are actions too, so rebinding them has to change what the axes read, from the keyboard and
// from the pad.
TEST_F(InputActions, ReboundMovesMakeTheAxesAndTheirPadButtonsTheDpad) {
    ASSERT_EQ(input->bindKey("MoveForward", "i").result, BindOutcome::Result::Bound);
    ASSERT_EQ(input->bindPad("MoveRight", "x").result, BindOutcome::Result::Bound);
    tap("w");
    EXPECT_EQ(input->getAxis("Vertical"), 0.0f) << "w no longer moves";
    // "w" is still held from the tap above, so the 1.0 comes from "i" alone.
    tap("i");
    EXPECT_EQ(input->getAxis("Vertical"), 1.0f);
    input->queuePadButton("x", true);
    step();
    EXPECT_EQ(input->getAxis("Horizontal"), 1.0f) << "the pad button bound to a move steers like the d-pad";
}

TEST_F(InputActions, RebindingWhileTheOldKeyIsHeldLetsTheActionGo) {
    input->queueKey("space", true);
    step();
    ASSERT_TRUE(input->getButton("Jump"));
    ASSERT_EQ(input->bindKey("Jump", "l").result, BindOutcome::Result::Bound);
    // No step runs between the rebind and this check, so bindKey itself must let the action go,
    // not the next frame.
    EXPECT_FALSE(input->getButton("Jump")) << "no action stuck down on a key it no longer has";
}

TEST_F(InputActions, TheCheckpointCarriesTheBindingsSoAReplayMapsKeysAlike) {
    ASSERT_EQ(input->bindKey("Jump", "l").result, BindOutcome::Result::Bound);
    input->setMouseLook(true);
    nlohmann::json state;
    input->saveState(state);

    // Its Jump is still on "space", so finding "l" after the restore shows that the checkpoint
    // brought the binding.
    InputSystem replay(false);  // the engine's own table, as a replay starts with
    std::string error;
    ASSERT_TRUE(replay.restoreState(state, &error)) << error;
    EXPECT_EQ(replay.bindings().find("Jump")->keys, (std::vector<std::string>{"l"}));
    EXPECT_TRUE(replay.controls().mouseLook);

    nlohmann::json broken = state;
    // The nested braces build {"keys": {"Jump": ["warp"]}}. The rest of the state stays valid, so
    // the unknown key name is the sole reason to refuse it.
    broken["input"]["actions"] = {{"keys", {{"Jump", {"warp"}}}}};
    InputSystem other(false);
    EXPECT_FALSE(other.restoreState(broken, &error));
    EXPECT_NE(error.find("warp"), std::string::npos) << error;
    EXPECT_EQ(other.bindings().find("Jump")->keys, (std::vector<std::string>{"space"})) << "a bad checkpoint changes nothing";
}

// The removal count covers one frame: 0 after connecting, 1 in the frame that takes the
// disconnect, and 0 again in the next.
TEST_F(InputActions, APadGoingAwayIsSeenForOneFrame) {
    input->queuePadConnected(true);
    step();
    EXPECT_EQ(input->padsRemovedThisFrame(), 0);
    input->queuePadConnected(false);
    step();
    EXPECT_EQ(input->padsRemovedThisFrame(), 1);
    step();
    EXPECT_EQ(input->padsRemovedThisFrame(), 0);
}

TEST_F(InputActions, KeysAndPadButtonsPressedThisFrameInOrder) {
    input->queueKey("k", true);
    input->queuePadButton("y", true);
    // Queued with capitals and expected back as "left shift". It comes after "k" in the list
    // because the order is that of arrival, while the pad button goes into a list of its own.
    input->queueKey("Left Shift", true);
    step();
    EXPECT_EQ(input->keysPressedThisFrame(), (std::vector<std::string>{"k", "left shift"}));
    EXPECT_EQ(input->padButtonsPressedThisFrame(), (std::vector<std::string>{"y"}));
    step();
    EXPECT_TRUE(input->keysPressedThisFrame().empty()) << "a held key is pressed once";
}

TEST_F(InputActions, RumbleNeedsAPadAndTheSettingOn) {
    EXPECT_FALSE(input->rumble(0.5f, 0.2)) << "no pad";
    input->queuePadConnected(true);
    step();
    EXPECT_TRUE(input->rumble(0.5f, 0.2));
    // The count rises when a rumble is accepted. The refused call before the pad came is not in
    // it, and the refused one at 0.8 below leaves it at 1.
    EXPECT_EQ(input->lastRumble().count, 1);
    EXPECT_FLOAT_EQ(input->lastRumble().strength, 0.5f);
    input->setRumble(false);
    EXPECT_FALSE(input->rumble(0.8f, 0.2)) << "switched off in the controls";
    EXPECT_EQ(input->lastRumble().count, 1);
}

// Three input systems use one file in turn: the first changes it, the second reads and resets it,
// and the third sees the reset.
TEST_F(InputActions, ChangesAreSavedToTheControlsFileAndLoadedByTheNextRun) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("ironshift-actions-" + std::to_string(::getpid()));
    // The folder is removed and not made again here, so the first save has to create it.
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / platform::ControlsFile::kFileName;
    EXPECT_EQ(input->useControlsFile(file), "");
    // Nothing in this test calls save: once a controls file is in use, a change to the controls
    // writes it.
    ASSERT_EQ(input->bindKey("Jump", "l").result, BindOutcome::Result::Bound);
    input->setRumble(false);
    // Saving happens inside the setters, so a failed write is reported here and not by the call
    // that made the change.
    EXPECT_EQ(input->controlsSaveError(), "");

    InputSystem next(false);
    EXPECT_EQ(next.useControlsFile(file), "");
    EXPECT_EQ(next.bindings().find("Jump")->keys, (std::vector<std::string>{"l"}));
    EXPECT_FALSE(next.controls().rumble);
    next.resetBindings();
    InputSystem third(false);
    third.useControlsFile(file);
    EXPECT_TRUE(third.bindings().isDefault()) << "the reset is saved too";
    std::filesystem::remove_all(dir);
}

TEST(ControllerDatabase, MappingsFromTheDataFolderReachSdl) {
    InputSystem input(true);
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("ironshift-gamecontrollerdb-" + std::to_string(::getpid()) + ".txt");
    // A made-up pad: its GUID is ours alone, so only this file can have taught SDL its layout.
    const char* guid = "03000000feca0000efbe000000000000";
    // Two lines go in and one mapping is expected back, so the comment is not counted. SDL takes a
    // database line for the platform it names, here Linux.
    std::ofstream(file) << "# a comment line\n"
                        << guid << ",Ironshift Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    std::string error;
    const int added = input.loadControllerDatabase(file, &error);
    // A machine where SDL cannot start its controller support is told apart by the message, so the
    // test is skipped there, while other failures still reach the check below.
    if (added < 0 && error.find("no game controller support") != std::string::npos)
        GTEST_SKIP() << "SDL's controller subsystem does not start here: " << error;
    EXPECT_EQ(added, 1) << error;
    // SDL allocates the returned string, so the test has to release it with SDL_free.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Ironshift Test Pad"), std::string::npos);
    SDL_free(mapping);
    // A missing file gives -1 and a reason, which keeps it apart from a readable file that adds 0
    // mappings.
    EXPECT_EQ(input.loadControllerDatabase(file.string() + ".missing", &error), -1);
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(file);
}

TEST(ControllerDatabase, TheEnvironmentsMappingIsHonouredWhenControllersStart) {
    // A made-up pad again, taught only by SDL_GAMECONTROLLERCONFIG.
    const char* guid = "03000000adde0000efbe000000000000";
    // SDL reads this variable when its controller support starts, so it has to be set before the
    // InputSystem below is made.
    const std::string line = std::string(guid) + ",Ironshift Env Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,";
    ::setenv("SDL_GAMECONTROLLERCONFIG", line.c_str(), 1);
    {
        // The inner scope ends this system before the variable is cleared for later tests.
        InputSystem input(true);
        std::string error;
        // The file does not exist, so failure is expected; the call serves to learn from the
        // message whether controllers can start at all. The variable is cleared before the skip,
        // because GTEST_SKIP returns from the test.
        if (input.loadControllerDatabase("/nonexistent/gamecontrollerdb.txt", &error) < 0 &&
            error.find("no game controller support") != std::string::npos) {
            ::unsetenv("SDL_GAMECONTROLLERCONFIG");
            GTEST_SKIP() << "SDL's controller subsystem does not start here";
        }
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        ASSERT_NE(mapping, nullptr);
        EXPECT_NE(std::string(mapping).find("Ironshift Env Pad"), std::string::npos);
        SDL_free(mapping);
    }
    ::unsetenv("SDL_GAMECONTROLLERCONFIG");
}

}  // namespace
