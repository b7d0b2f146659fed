// InputSystem::handleEvent: SDL keyboard, mouse, finger and controller events become input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/detail/sdl_input.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_fixture.h"

namespace {

// Builds SDL events by hand and feeds them to the input system, so no window or device is needed.
// As with queued input, the tests send events first, call step() and then read the result.
class SdlEvents : public uitest::UiFixture {
protected:
    // An override replaces the base SetUp, so it has to be called here by name, and before the
    // scene is loaded.
    void SetUp() override {
        UiFixture::SetUp();
        load(R"({"objects":[{"name":"World"}]})");
    }
    void send(const SDL_Event& e) { platform::SdlInput::feed(*input, e); }
    void key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        // SDL sends further SDL_KEYDOWN events while a key is held, and only this field tells them
        // from the first press.
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }
    // The mouse moved to (x, y) by (dx, dy), as SDL reports it.
    void motion(int x, int y, int dx = 0, int dy = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        send(e);
    }
    // Here "which" is the mouse button, not SDL's field of that name, which holds the id of the
    // mouse.
    void button(Uint8 which, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
};

// Looks keys up by names instead of SDL codes: SDLK_RETURN is found as "enter", and "c" and "C"
// are the same key.
TEST_F(SdlEvents, KeysByNameFeedAxesAndJump) {
    key(SDLK_SPACE, true);
    key(SDLK_LEFT, true);
    key(SDLK_c, true);
    step();
    EXPECT_TRUE(input->getButtonDown("Jump"));
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(input->getKey("c"));
    EXPECT_TRUE(input->getKey("C"));
    // Auto-repeat is not a new press.
    key(SDLK_c, true, true);
    step();
    // The key is still held from the first press, so the repeat must not give a second down edge.
    // Otherwise holding a key would trigger its action again and again.
    EXPECT_FALSE(input->getKeyDown("c"));
    key(SDLK_ESCAPE, true);
    key(SDLK_RETURN, true);
    step();
    EXPECT_TRUE(input->getKeyDown("escape"));
    EXPECT_TRUE(input->getKeyDown("enter"));
}

// Three presses are sent but two samples are expected. SDL can report a touch a second time as a
// mouse press marked SDL_TOUCH_MOUSEID, and counting it would press everything twice. The mouse
// has id 0 and fingers start at 1, whatever SDL calls them.
TEST_F(SdlEvents, MouseIsPointerZeroAndFingersGetTheirOwnIds) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 50;
    send(down);
    SDL_Event synthetic = down;  // a touch echoed as a mouse press is not a second pointer
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    send(synthetic);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    // SDL gives finger positions as fractions of the window, so the size must be known before the
    // finger is sent: 0.5 * 1000 = 500 and 0.25 * 800 = 200.
    input->setScreenSize({1000, 800});  // no real window: fingers scale by the known size
    send(finger);
    step();
    const auto& p = input->pointerSamples();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].id, 0);
    EXPECT_EQ(p[0].position, glm::vec2(100, 50));
    EXPECT_GE(p[1].id, 1);
    EXPECT_EQ(p[1].position, glm::vec2(500, 200));
    // The finger came later but does not move the mouse position, which follows pointer 0.
    EXPECT_EQ(input->mousePosition(), glm::vec2(100, 50));
    SDL_Event up = finger;
    up.type = SDL_FINGERUP;
    send(up);
    step();
    ASSERT_EQ(input->pointerSamples().size(), 1u);
    EXPECT_EQ(input->pointerSamples()[0].kind, platform::PointerSample::Kind::Up);
    EXPECT_EQ(input->pointerSamples()[0].id, p[1].id);
}

TEST_F(SdlEvents, ControllerButtonsAndStick) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(b);
    SDL_Event ax{};
    ax.type = SDL_CONTROLLERAXISMOTION;
    ax.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick axes are negative upwards and the negative side reaches one step further than
    // the positive one, 32767. The result must still be exactly 1 on Vertical, with the sign
    // turned.
    ax.caxis.value = -32768;  // pushed fully up
    send(ax);
    step();
    EXPECT_TRUE(input->getButtonDown("Jump"));
    EXPECT_TRUE(input->getPadButton("south"));
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 1.0f);
    b.type = SDL_CONTROLLERBUTTONDOWN;
    // The d-pad works as a full push on the move axes, with no stick value involved.
    b.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    send(b);
    step();
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), -1.0f);
}

// Two thresholds keep a trigger from flickering when it rests near one of them. The cases run in
// order on the same trigger and each depends on the one before: 12000 counts as held because 16384
// pressed it, while the higher 15000 does not because 9000 had let go. Reordering the rows changes
// the expected values.
TEST_F(SdlEvents, TriggersAreButtonsPressedPastHalfAndLetGoBelowAThird) {
    struct Case {
        Sint16 value;
        bool held;
    };
    // Rising to half presses; it stays held down to a third, then lets go.
    const Case cases[] = {{8000, false}, {16384, true}, {12000, true}, {9900, true}, {9000, false}, {15000, false}, {32767, true}, {0, false}};
    for (const Case& c : cases) {
        SDL_Event ax{};
        ax.type = SDL_CONTROLLERAXISMOTION;
        ax.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        ax.caxis.value = c.value;
        send(ax);
        step();
        EXPECT_EQ(input->getPadButton("righttrigger"), c.held) << c.value;
        EXPECT_FALSE(input->getPadButton("lefttrigger")) << "the other trigger is untouched";
    }
    SDL_Event left{};
    left.type = SDL_CONTROLLERAXISMOTION;
    left.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    // Sent while the right trigger is back at 0, so the down edge can only come from the left one.
    left.caxis.value = 30000;
    send(left);
    step();
    EXPECT_TRUE(input->getPadButtonDown("lefttrigger"));
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0.0f) << "a trigger never steers";
}

// The right stick has its own pair of axes, so looking around never moves the player. It has a
// dead zone too: 6000 / 32767 is about 0.18 and reads as 0.
TEST_F(SdlEvents, TheRightStickFeedsTheCameraAxesNotTheMove) {
    SDL_Event ax{};
    ax.type = SDL_CONTROLLERAXISMOTION;
    ax.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    ax.caxis.value = 6000;  // a little right: inside the dead zone
    send(ax);
    step();
    EXPECT_FLOAT_EQ(input->getAxis("CameraHorizontal"), 0.0f);
    ax.caxis.value = 32767;  // fully right
    send(ax);
    step();
    EXPECT_FLOAT_EQ(input->getAxis("CameraHorizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input->getAxis("CameraVertical"), 0.0f);
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0.0f);
    // Each event carries one axis only, and an axis keeps its last value until a new one arrives.
    // X therefore has to be sent back to 0 before the same event is reused for Y, or
    // CameraHorizontal would still read 1 below.
    ax.caxis.value = 0;
    send(ax);
    ax.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    ax.caxis.value = -32768;  // fully up: the camera looks up
    send(ax);
    step();
    EXPECT_FLOAT_EQ(input->getAxis("CameraHorizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input->getAxis("CameraVertical"), 1.0f);
}

// The first move gets a frame of its own so that the next delta is measured from (100, 100).
TEST_F(SdlEvents, TheRightMouseButtonIsHeldLikeAKeyAndMotionAddsUp) {
    motion(100, 100);
    step();
    button(SDL_BUTTON_RIGHT, true, 100, 100);
    motion(130, 90);
    motion(140, 95);
    step();
    EXPECT_TRUE(input->getKey("mouse right"));
    EXPECT_TRUE(input->getKey("mouseright"));
    // The helper leaves the relative motion at 0 here, so the delta comes from the positions: 30 +
    // 10 = 40 across and -10 + 5 = -5 down. Moves within a frame add up; the last does not replace
    // the others.
    EXPECT_EQ(input->mouseDelta(), glm::vec2(40, -5));
    EXPECT_EQ(input->pointerSamples().size(), 2u) << "the two moves; a right press is no pointer press for the UI";
    step();
    EXPECT_EQ(input->mouseDelta(), glm::vec2(0, 0)) << "no motion this frame";
    button(SDL_BUTTON_RIGHT, false, 100, 100);
    step();
    EXPECT_FALSE(input->getKey("mouse right"));
}

// While the pointer is held, the position SDL reports is ignored and the relative motion is added
// to the last known position. With the pointer free it is the other way round.
TEST_F(SdlEvents, AHeldPointerRunsOnByItsMotionAndAClickDoesNotJerkTheView) {
    motion(300, 200);
    step();
    // Comes after a step, so the pointer is already known to be at (300, 200) when the hold
    // begins.
    platform::SdlInput::setPointerHeld(*input, true);
    // Held, SDL's position stands still and only the motion tells.
    motion(640, 360, 25, -4);
    motion(640, 360, 25, -4);
    step();
    EXPECT_EQ(input->mouseDelta(), glm::vec2(50, -8));
    // 300 + 25 + 25 = 350 and 200 - 4 - 4 = 192. Taking SDL's (640, 360) instead would throw the
    // pointer across the screen.
    EXPECT_EQ(input->mousePosition(), glm::vec2(350, 192)) << "on from where the pointer was";
    // The press carries SDL's standing position (640, 360) but must count at (350, 192). Taken as
    // it stands, it would add a jump of (290, 168) to the delta, and the view would jerk at each
    // click.
    button(SDL_BUTTON_LEFT, true, 640, 360);
    motion(640, 360, 1, 0);
    step();
    EXPECT_EQ(input->mouseDelta(), glm::vec2(1, 0)) << "the press is where the held pointer is";
    ASSERT_FALSE(input->pointerSamples().empty());
    EXPECT_EQ(input->pointerSamples()[0].position, glm::vec2(350, 192));

    // After the hold the position is taken from SDL at once: (320, 240) is neither added to the
    // held position nor offset by it.
    platform::SdlInput::setPointerHeld(*input, false);
    motion(320, 240);
    step();
    EXPECT_EQ(input->mousePosition(), glm::vec2(320, 240)) << "given back, positions are SDL's again";
}

}  // namespace
