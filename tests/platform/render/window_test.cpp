// The real window under Xvfb: a known scene drawn by llvmpipe and checked pixel by pixel.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <memory>

#include <stb/stb_image.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/window/window.h"
#include "render_fixture.h"
#include "xvfb_display.h"

namespace platform {
namespace {

// Flat sky, no fog: exact colours to compare against.
const char* kKnownScene = R"({"objects": [
  {"name": "Set", "components": [
    {"type": "MaterialSet", "materials": [
      {"name": "wt-ground", "color": [0.8, 0.8, 0.8]},
      {"name": "wt-red", "color": [0.9, 0.08, 0.06]}]},
    {"type": "Environment", "skyTop": [0.2, 0.4, 0.8], "skyHorizon": [0.2, 0.4, 0.8], "fog": false}]},
  {"name": "Sun", "rotation": [55, 200, 0], "components": [{"type": "Light", "shadowStrength": 0.8, "shadowDistance": 40}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 5, -9], "rotation": [25, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Ground", "scale": [60, 1, 60], "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "wt-ground", "castShadows": false}]},
  {"name": "RedBox", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "material": "wt-red"}]}
]})";

glm::vec3 rgb(const Image& img, glm::ivec2 p) {
    const std::uint8_t* c = img.at(p.x, p.y);
    return glm::vec3(c[0], c[1], c[2]) / 255.0f;
}

class RenderWindow : public testsupport::RenderFixture {
protected:
    std::unique_ptr<Window> window;
    std::filesystem::path dir;

    void SetUp() override {
        testsupport::XvfbDisplay& display = testsupport::XvfbDisplay::shared();
        if (!display.ready()) GTEST_SKIP() << "no display for the window test: " << display.problem();
        dir = std::filesystem::temp_directory_path() / ("ironshift-render-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        WindowOptions o;
        o.width = 320;
        o.height = 240;
        o.vsync = false;
        o.dataDir = dir;
        o.screenshotOnExit = dir / "last.png";
        std::string error;
        window = Window::create(o, &error);
        ASSERT_TRUE(window) << error;
        registerRenderTypes(Registry::instance());
        EngineFixture::SetUp();
        // A fixed scale: the automatic one would follow how busy the test machine is.
        RenderOptions options;
        options.autoRenderScale = false;
        render = &engine->addSystem(std::make_unique<RenderSystem>(window.get(), options));
        ASSERT_TRUE(render->drawing()) << render->backendError();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Draws frames and returns the last one as read back before the swap.
    Image frame(int frames = 2) {
        Image img;
        for (int i = 0; i < frames; ++i) {
            window->pollEvents();
            window->beginFrame();
            step();
            EXPECT_TRUE(window->readFrame(img));
            window->endFrame();
        }
        return img;
    }

    // A ground point in the box's shadow, in front of the box as the camera sees it.
    static glm::vec3 shadowPoint() {
        const glm::vec3 d = Light::main()->transform().forward();
        EXPECT_LT(d.y, -0.3f);
        EXPECT_LT(d.z, -0.2f) << "the light shines back towards the camera";
        const glm::vec3 inside(0, 1.5f, -0.9f);
        return inside + d * (inside.y / -d.y);
    }

    // The pixel where a world point lands.
    glm::ivec2 pixelOf(glm::vec3 world) const {
        const glm::vec3 v = Camera::main()->worldToViewport(world, window->aspect());
        return {static_cast<int>(v.x * static_cast<float>(window->width())),
                static_cast<int>((1.0f - v.y) * static_cast<float>(window->height()))};
    }

    // Sky along the top row, the red box where its sunlit top projects, and its shadow.
    void expectKnownScene(const Image& img) {
        ASSERT_EQ(img.width, window->width());
        ASSERT_EQ(img.height, window->height());
        for (int x : {2, img.width / 2, img.width - 3}) {
            const glm::vec3 sky = rgb(img, {x, 1});
            EXPECT_NEAR(sky.r, 0.2f, 0.02f);
            EXPECT_NEAR(sky.g, 0.4f, 0.02f);
            EXPECT_NEAR(sky.b, 0.8f, 0.02f);
        }

        const glm::vec3 box = rgb(img, pixelOf({0, 2, 0}));
        EXPECT_GT(box.r, 0.35f);
        EXPECT_LT(box.g, 0.15f);
        EXPECT_LT(box.b, 0.15f);

        // The shadow is cast towards the camera: the ground point down the light ray through a
        // point just inside the box's upper front, against ground points well to either side.
        const glm::vec3 shadowed = shadowPoint();
        const glm::vec3 d = Light::main()->transform().forward();
        const glm::vec3 side = glm::normalize(glm::vec3(-d.z, 0, d.x));
        const glm::vec3 litA = shadowed + side * 4.0f, litB = shadowed - side * 4.0f;
        const float dark = glm::dot(rgb(img, pixelOf(shadowed)), glm::vec3(1));
        const float light = std::min(glm::dot(rgb(img, pixelOf(litA)), glm::vec3(1)), glm::dot(rgb(img, pixelOf(litB)), glm::vec3(1)));
        EXPECT_LT(dark, light * 0.75f) << "shadow " << dark << " vs lit ground " << light;
        EXPECT_GT(dark, 0.05f) << "ambient keeps shadows from going black";
    }
};

TEST_F(RenderWindow, KnownSceneHasSkyRedBoxAndShadow) {
    load(kKnownScene);
    expectKnownScene(frame());
}

// Below full size the scene is drawn offscreen and stretched over the window: the same
// picture, at the window's size, in the same places.
TEST_F(RenderWindow, ScaledSceneKeepsItsLayoutAtWindowSize) {
    load(kKnownScene);
    for (float scale : {0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        render->setRenderScale(scale);
        EXPECT_FLOAT_EQ(render->renderScale(), scale);
        expectKnownScene(frame());
        EXPECT_FLOAT_EQ(render->stats().renderScale, scale);
    }
    // And back to full size after a scaled frame (the window's own framebuffer again).
    render->setRenderScale(1.0f);
    expectKnownScene(frame());
}

// A still scene is drawn once and shown again; the first change after it is drawn anew.
TEST_F(RenderWindow, AStillSceneShownAgainAndAChangeDrawnAnew) {
    load(kKnownScene);
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        render->setRenderScale(scale);
        obj("RedBox")->transform().setPosition({0, 1, 0});
        expectKnownScene(frame(6));
        // Moved to the side: its old place shows ground, its new one red.
        obj("RedBox")->transform().setPosition({3, 1, 0});
        const Image moved = frame(1);
        const glm::vec3 old = rgb(moved, pixelOf({0, 2, 0})), now = rgb(moved, pixelOf({3, 2, 0}));
        EXPECT_LT(old.r, old.g + 0.2f) << "the box's old place is no longer red";
        EXPECT_GT(now.r, 0.35f);
        EXPECT_LT(now.g, 0.15f);
    }
}

// Under Xvfb the renderer is Mesa's llvmpipe: automatic picks Fast there, and the known scene
// still shows its sky, box and shadow; a player's Full is kept on the same machine.
TEST_F(RenderWindow, TheSoftwareRendererGetsFastAndKeepsThePicture) {
    ASSERT_TRUE(isSoftwareRasteriser(render->rendererName())) << render->rendererName();
    EXPECT_EQ(render->graphicsQuality(), GraphicsQuality::Automatic);
    EXPECT_EQ(render->quality(), RenderQuality::Fast);
    load(kKnownScene);
    expectKnownScene(frame());
    render->setGraphicsQuality(GraphicsQuality::Full);
    EXPECT_EQ(render->quality(), RenderQuality::Full);
    expectKnownScene(frame());
}

TEST_F(RenderWindow, TurningOffShadowsLightsTheShadowedGround) {
    load(kKnownScene);
    const glm::vec3 shadowed = shadowPoint();
    const float with = glm::dot(rgb(frame(), pixelOf(shadowed)), glm::vec3(1));
    Light::main()->shadows = false;
    const float without = glm::dot(rgb(frame(), pixelOf(shadowed)), glm::vec3(1));
    EXPECT_GT(without, with * 1.3f);
}

TEST_F(RenderWindow, ScreenshotsAreWrittenAsPngOfTheWindowSize) {
    load(kKnownScene);
    const std::filesystem::path shot = dir / "shot.png";
    EXPECT_TRUE(render->saveScreenshot(shot));
    frame(1);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(data) << "no PNG at " << shot;
    EXPECT_EQ(w, window->width());
    EXPECT_EQ(h, window->height());
    // Row 0 of the file is the top of the screen: sky blue, not ground grey.
    EXPECT_GT(data[2], data[0] + 80);
    stbi_image_free(data);
    EXPECT_EQ(window->timestampedScreenshotPath().parent_path(), dir);
    // The last frame goes to screenshotOnExit when the window closes.
    EngineFixture::TearDown();
    window.reset();
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "window.json")) << "the size is remembered";
}

TEST_F(RenderWindow, ParticlesAndEveryPrimitiveDrawWithoutErrors) {
    load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
      {"name": "Set", "components": [{"type": "MaterialSet", "materials": [{"name": "wt-dark", "color": [0.05, 0.05, 0.05]}]}]},
      {"name": "Backdrop", "position": [0, 0, 6], "scale": [20, 20, 1], "components": [{"type": "MeshRenderer", "material": "wt-dark"}]},
      {"name": "Fire", "components": [{"type": "ParticleSystem", "preset": "fire"}]},
      {"name": "Smoke", "position": [2, 0, 0], "components": [{"type": "ParticleSystem", "preset": "smoke"}]},
      {"name": "S", "position": [-3, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
      {"name": "C", "position": [-2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
      {"name": "K", "position": [-1, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cone"}]},
      {"name": "P", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "capsule"}]},
      {"name": "W", "position": [4, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "wedge"}]}]})");
    const Image img = frame(20);
    EXPECT_GT(render->stats().particles, 10u);
    // The fire glows: some pixel near the emitter is bright orange.
    const glm::ivec2 at = pixelOf({0, 0.6f, 0});
    float best = 0.0f;
    for (int dy = -15; dy <= 15; ++dy)
        for (int dx = -15; dx <= 15; ++dx) {
            const glm::vec3 c = rgb(img, at + glm::ivec2(dx, dy));
            best = std::max(best, c.r - c.b);
        }
    EXPECT_GT(best, 0.3f);
}

// Runs in a fresh child process: SDL in this one may already hold a display.
TEST(RenderWindowOpen, UnreachableDisplayIsAMessageNotACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("DISPLAY", ":4999", 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            WindowOptions o;
            std::string error;
            auto w = Window::create(o, &error);
            std::fprintf(stderr, "create: %s\n", error.c_str());
            std::exit(!w && !error.empty() && error.find('\n') == std::string::npos ? Window::kNoOpenGLExitCode : 0);
        },
        ::testing::ExitedWithCode(Window::kNoOpenGLExitCode), "create: .+");
}

}  // namespace
}  // namespace platform
