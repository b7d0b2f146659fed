// Window: the game's SDL2 window with an OpenGL 3.3 core context, the Dear ImGui
// context (fonts, SDL2 + OpenGL3 backends) and the frame around them. Headless,
// it opens no window and no GL context but still runs ImGui frames (fonts,
// layout) so screen-space UI code takes the same path.
//
// The app's loop:
//     while (!quit) {
//         window.pollEvents();   // SDL events -> ImGui, listeners, hot keys
//         window.beginFrame();   // ImGui::NewFrame; GL viewport
//         engine.step(window.lastFrameSeconds());  // RenderSystem draws the 3D scene
//         window.endFrame();     // overlay drawers, ImGui::Render, screenshot, swap, cap
//     }
// ImGui calls are valid anywhere between beginFrame and endFrame.
//
// Hot keys: F11 or Alt+Enter fullscreen, F3 the dev overlay; the input system's
// "Screenshot" action (F12 unless rebound) writes a screenshot into the data directory.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/image.h"


namespace platform {

class AppControl;
class InputSystem;

struct WindowOptions {
    std::string title = "Ironshift";
    int width = 1280;             // logical size at first run (the remembered size wins later)
    int height = 720;
    bool headless = false;        // no window, no GL context
    bool vsync = true;
    int frameRateCap = 0;         // frames per second, 0: no cap beyond vsync
    bool fullscreen = false;
    bool rememberSize = true;     // read and write window.json in dataDir
    bool hidden = false;          // create the window hidden (tests)
    std::filesystem::path dataDir;          // window.json and the screenshots
    std::filesystem::path screenshotOnExit; // when set: the last frame is written here on close
    AppControl* app = nullptr;    // told to quit when the window is closed
};

class Window {
public:
    // Process exit code the app uses when OpenGL 3.3 (or any display) is not available.
    static constexpr int kNoOpenGLExitCode = 3;
    using OverlayDrawer = std::function<void()>;

    // Opens the window (or a headless twin). Null with a one-line `error` when it cannot.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const { return headless_; }

    // Handles pending events: ImGui, listeners, hot keys, focus, resize, close.
    void pollEvents();
    // Starts a frame: ImGui::NewFrame and the GL viewport.
    void beginFrame();
    // Ends it: overlay drawers, ImGui::Render and draw, screenshots, buffer swap, frame cap.
    void endFrame();
    // Real seconds the previous frame took (wall clock, beginFrame to beginFrame).
    double lastFrameSeconds() const { return lastFrameSeconds_; }

    // True once the user closed the window (the app control, when given, is told too).
    bool closeRequested() const { return closeRequested_; }
    // False while another application has the keyboard focus (the game pauses).
    bool hasFocus() const { return focus_; }

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    int frameRateCap() const { return frameRateCap_; }
    void setFrameRateCap(int fps) { frameRateCap_ = fps > 0 ? fps : 0; }
    void setVsync(bool on);

    // Called between NewFrame and Render in endFrame, lowest layer first (the dev overlay uses 1000).
    int addOverlayDrawer(OverlayDrawer drawer, int layer = 0);
    void removeOverlayDrawer(int id);
    // Where keyboard, mouse, finger and controller events go, after ImGui has seen them.
    void setInput(InputSystem* input) { input_ = input; }

    bool devOverlayVisible() const { return devOverlay_; }
    void setDevOverlayVisible(bool on) { devOverlay_ = on; }

    // Writes this frame, as finally shown (3D and UI), at the end of endFrame.
    void requestScreenshot(std::filesystem::path path);
    // Reads what has been drawn so far this frame (top row first). False headless.
    bool readFrame(Image& out) const;
    // Where the screenshot action writes: the data directory, "screenshot-YYYYMMDD-HHMMSS-mmm.png".
    std::filesystem::path timestampedScreenshotPath() const;
    // The last screenshot error, if any.
    const std::string& screenshotError() const { return screenshotError_; }

protected:
    explicit Window(const WindowOptions& options);

private:
    struct Backend;
    std::unique_ptr<Backend> backend_;  // SDL window + GL context; null headless
    WindowOptions options_;
    bool headless_ = true;
    bool closeRequested_ = false;
    bool focus_ = true;
    bool fullscreen_ = false;
    bool devOverlay_ = false;
    bool inFrame_ = false;
    int width_ = 0, height_ = 0;
    int frameRateCap_ = 0;
    double lastFrameSeconds_ = 1.0 / 60.0;
    double frameStart_ = 0.0;
    int nextId_ = 1;
    struct Drawer {
        int id;
        int layer;
        OverlayDrawer fn;
    };
    std::vector<Drawer> drawers_;
    InputSystem* input_ = nullptr;
    std::vector<std::filesystem::path> pendingShots_;
    Image lastFrame_;  // kept each frame only when screenshotOnExit is set
    std::string screenshotError_;

    bool open(std::string* error);
    void initImGui();
    void handleWindowEvent(const void* sdlEvent);  // an SDL_Event
    void saveSettings() const;
    void writeScreenshots();
};

}  // namespace platform
