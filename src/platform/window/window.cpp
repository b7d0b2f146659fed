// Window: SDL2 window, GL 3.3 core context through libepoxy, ImGui frame, hot keys.
#include "platform/window/window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/input/detail/sdl_input.h"
#include "platform/input/input_system.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/window/fonts.h"
#include "platform/window/window_settings.h"

namespace platform {

// Runs the game's window: opens it with a GL context and ImGui, feeds it events, and brackets each
// frame. A frame goes from beginFrame through the game's own drawing to endFrame, which runs the
// overlay drawers, renders ImGui, saves any screenshots, swaps the buffers and sleeps off the
// frame-rate cap. This struct holds the SDL and GL handles; a null backend_ marks a headless
// window, for which ImGui still lays out frames but nothing is shown. The destructor takes
// everything down in the reverse order of opening.
struct Window::Backend {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imguiSdl = false;
    bool imguiGl = false;
    GLuint fontTexture = 0;  // the UI font atlas, one byte per texel
};

namespace {
// The steady clock does not jump when the system time is set, so frame times and the cap cannot go
// backwards.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
std::filesystem::path settingsFile(const WindowOptions& o) { return o.dataDir / "window.json"; }

// The font atlas is coverage only: one byte per texel read as white with that alpha, instead
// of the backend's four (the atlas of twelve sizes is 4096 x 1024).
GLuint uploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    // The previous binding is put back below, so the upload does not disturb other GL code.
    GLint lastTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A one-channel texture would otherwise sample as (r, 0, 0, 1), drawing solid red boxes;
    // swizzled it gives (1, 1, 1, r), which takes the text colour and uses coverage as alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are packed without padding, while GL's default of 4 expects each to start on a multiple
    // of four bytes. The default is restored after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
    return tex;
}

// Once the atlas is built (and on the GPU) neither the TTF files it copied for every size nor
// its pixels are needed on this side again: the glyph metrics stay, so text can still be measured.
void dropFontInputs() {
    ImGui::GetIO().Fonts->ClearInputData();
    ImGui::GetIO().Fonts->ClearTexData();
}
}  // namespace

Window::Window(const WindowOptions& options) : options_(options), frameRateCap_(options.frameRateCap > 0 ? options.frameRateCap : 0) {}

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Window> w(new Window(options));
    // On failure the Window is destroyed here; open has already released backend_, so the
    // destructor skips its SDL and GL steps.
    if (!w->open(error)) return nullptr;
    return w;
}

// The options are only the starting values: a remembered size and fullscreen state may replace
// them, except when headless, where the requested size stands.
bool Window::open(std::string* error) {
    WindowSettings remembered;
    remembered.width = options_.width;
    remembered.height = options_.height;
    remembered.fullscreen = options_.fullscreen;
    if (options_.rememberSize && !options_.dataDir.empty() && !options_.headless) remembered.load(settingsFile(options_));

    if (options_.headless) {
        headless_ = true;
        width_ = options_.width;
        height_ = options_.height;
        initImGui();
        return true;
    }

    headless_ = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // Undoes whatever was made so far, context before window. The message is built by the caller
    // before this runs, so SDL_GetError is read before the clean-up calls can change it.
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        if (backend_) {
            if (backend_->context) SDL_GL_DeleteContext(backend_->context);
            if (backend_->window) SDL_DestroyWindow(backend_->window);
            backend_.reset();
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    };
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (remembered.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    backend_ = std::make_unique<Backend>();
    backend_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, remembered.width,
                                        remembered.height, flags);
    if (!backend_->window) return fail(std::string("cannot create the window: ") + SDL_GetError());
    backend_->context = SDL_GL_CreateContext(backend_->window);
    if (!backend_->context) return fail(std::string("OpenGL 3.3 core is not available: ") + SDL_GetError());
    // epoxy reports ten times the major version plus the minor, so 31 is shown as 3.1. It needs a
    // current context, which SDL_GL_CreateContext has just made.
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 core is not available (the driver offers " +
                                             std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")");
    SDL_GL_MakeCurrent(backend_->window, backend_->context);
    setVsync(options_.vsync);
    fullscreen_ = remembered.fullscreen;
    // The size is kept in pixels, which on a high-DPI display can be more than the window's size
    // in screen units.
    SDL_GL_GetDrawableSize(backend_->window, &width_, &height_);
    initImGui();
    return true;
}

void Window::initImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (backend_) {
        backend_->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(backend_->window, backend_->context);
        backend_->imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (backend_->imguiGl) {
            // The backend's shaders now, while its own RGBA font texture is the tiny default
            // one; then our fonts, in our one-byte texture in its place.
            ImGui_ImplOpenGL3_CreateDeviceObjects();
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            io.Fonts->Clear();
        }
    }
    // Runs after the backend's own font texture is gone and the atlas cleared, so that ours are
    // the only fonts in it; headless windows load them too.
    detail::loadUiFonts();
    if (backend_ && backend_->imguiGl)
        backend_->fontTexture = uploadFontAtlas();
    else
        io.Fonts->Build();  // headless: the atlas is built so that text can be measured
    dropFontInputs();
}

// The order matters: the size is saved while the SDL window still exists, the GL objects go while
// their context does, and the ImGui backends shut down before the ImGui context they are attached
// to.
Window::~Window() {
    if (inFrame_) ImGui::EndFrame();
    // lastFrame_ is the copy writeScreenshots kept from the latest endFrame, since by now the back
    // buffer can no longer be relied on.
    if (!options_.screenshotOnExit.empty() && !lastFrame_.empty()) {
        std::string err;
        if (!writePng(lastFrame_, options_.screenshotOnExit, &err)) diag::error("screenshot", err);
    }
    saveSettings();
    if (backend_) {
        if (backend_->fontTexture) glDeleteTextures(1, &backend_->fontTexture);
        if (backend_->imguiGl) ImGui_ImplOpenGL3_Shutdown();
        if (backend_->imguiSdl) ImGui_ImplSDL2_Shutdown();
    }
    detail::resetUiFonts();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (backend_) {
        SDL_GL_DeleteContext(backend_->context);
        SDL_DestroyWindow(backend_->window);
        // SDL video stays initialised until the process ends: quitting it unloads the GL
        // driver, and a window may be opened again (tests, a fullscreen retry).
    }
}

void Window::saveSettings() const {
    if (!backend_ || !options_.rememberSize || options_.dataDir.empty()) return;
    WindowSettings s;
    s.fullscreen = fullscreen_;
    s.width = options_.width;
    s.height = options_.height;
    // Window units rather than pixels, because this size is handed back to SDL_CreateWindow on the
    // next run.
    if (!fullscreen_) SDL_GetWindowSize(backend_->window, &s.width, &s.height);
    else {
        // If no file can be loaded, the size from the options stands. A 1280 x 720 window made
        // fullscreen on a 1920 x 1080 screen is thus still saved as 1280 x 720.
        WindowSettings old;  // keep the windowed size from before going fullscreen
        if (old.load(settingsFile(options_))) {
            s.width = old.width;
            s.height = old.height;
        }
    }
    if (!s.save(settingsFile(options_))) diag::warn("window", "cannot save " + settingsFile(options_).string());
}

void Window::setVsync(bool on) {
    // A refusal matters only when vsync was asked for, so turning it off fails silently.
    if (backend_ && SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) diag::warn("window", "vsync not available");
}

void Window::setFullscreen(bool on) {
    if (fullscreen_ == on) return;
    if (backend_) {
        // This must come before fullscreen_ changes: saveSettings then still measures the window
        // instead of reusing the size on file.
        if (on) saveSettings();  // remember the windowed size first
        // On failure fullscreen_ keeps its old value, so the flag still matches the screen and the
        // next toggle tries again.
        if (SDL_SetWindowFullscreen(backend_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            diag::warn("window", std::string("fullscreen: ") + SDL_GetError());
            return;
        }
        SDL_GL_GetDrawableSize(backend_->window, &width_, &height_);
    }
    fullscreen_ = on;
}

void Window::pollEvents() {
    if (!backend_) return;
    SDL_Event e;
    // Drains the whole queue. Events are not consumed on the way: one that ImGui or the window has
    // handled still goes to the input system.
    while (SDL_PollEvent(&e)) {
        if (backend_->imguiSdl) ImGui_ImplSDL2_ProcessEvent(&e);
        handleWindowEvent(&e);
        if (input_) SdlInput::feed(*input_, e);
    }
}

// Quit, focus, resize and the window's own hot keys (F11 / Alt+Enter, F3); the screenshot
// is the player's "Screenshot" action (F12 unless rebound), taken in endFrame.
void Window::handleWindowEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            if (options_.app) options_.app->requestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_ = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                SDL_GL_GetDrawableSize(backend_->window, &width_, &height_);
            // SDL sends SDL_QUIT as well when the last window closes, so the app may be asked to
            // quit twice for one click.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                if (options_.app) options_.app->requestQuit();
            }
            break;
        case SDL_KEYDOWN:
            // Without this, holding F11 would flip fullscreen back and forth at the key repeat
            // rate.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                toggleFullscreen();
            else if (e.key.keysym.sym == SDLK_F3)
                devOverlay_ = !devOverlay_;
            break;
        default:
            break;
    }
}

void Window::beginFrame() {
    const double now = nowSeconds();
    // frameStart_ is still zero on the first frame, so no time is measured then. Later values run
    // from start to start and include the cap's sleep.
    if (frameStart_ > 0.0) lastFrameSeconds_ = std::max(1e-4, now - frameStart_);
    frameStart_ = now;
    // A frame that was begun but never ended is closed without being drawn, as ImGui does not
    // accept two NewFrame calls in a row.
    if (inFrame_) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (backend_) {
        SDL_GL_GetDrawableSize(backend_->window, &width_, &height_);
        glViewport(0, 0, width_, height_);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        // With no backend to supply them, size and time step are set by hand. The step stays
        // positive, and a two-second stall counts as 0.333 s.
        io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
        io.DeltaTime = static_cast<float>(std::clamp(lastFrameSeconds_, 1e-4, 0.333));
    }
    ImGui::NewFrame();
    inFrame_ = true;
}

void Window::endFrame() {
    if (!inFrame_) beginFrame();
    // Drawers by layer; a drawer may add or remove drawers.
    auto drawers = drawers_;
    // Lower layers draw first and higher ones land on top; the stable sort keeps drawers of one
    // layer in the order they were added.
    std::stable_sort(drawers.begin(), drawers.end(), [](const Drawer& a, const Drawer& b) { return a.layer < b.layer; });
    // Iterates over the copy: a drawer added during the loop first runs next frame, and one
    // removed during it may still run in this one.
    for (const Drawer& d : drawers) d.fn();
    ImGui::Render();
    inFrame_ = false;
    if (!backend_) return;
    // Queued before writeScreenshots below, so the picture shows the frame in which the key went
    // down.
    if (input_ && input_->actionDown("Screenshot")) requestScreenshot(timestampedScreenshotPath());
    glViewport(0, 0, width_, height_);
    if (backend_->imguiGl) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Has to come before the swap, after which the back buffer's contents are undefined.
    writeScreenshots();
    SDL_GL_SwapWindow(backend_->window);
    if (input_) SdlInput::syncPointerCapture(*input_);
    if (frameRateCap_ > 0) {
        // Counted from the start of the frame, so work is included: at a cap of 60 a frame lasts
        // 16.7 ms, and after 10 ms of work about 6.7 ms are slept.
        const double until = frameStart_ + 1.0 / frameRateCap_;
        const double left = until - nowSeconds();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

int Window::addOverlayDrawer(OverlayDrawer drawer, int layer) {
    // The id stored here is the one returned on the next line, which then moves the counter on so
    // that the next drawer gets a different one.
    drawers_.push_back({nextId_, layer, std::move(drawer)});
    return nextId_++;
}

void Window::removeOverlayDrawer(int id) {
    std::erase_if(drawers_, [id](const Drawer& d) { return d.id == id; });
}

void Window::requestScreenshot(std::filesystem::path path) { pendingShots_.push_back(std::move(path)); }

bool Window::readFrame(Image& out) const {
    if (!backend_ || width_ <= 0 || height_ <= 0) return false;
    out.width = width_;
    out.height = height_;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // Reads the window's own framebuffer, whichever one was bound for reading before; the binding
    // is not put back.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows start at the bottom; images start at the top.
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Copies whole rows in reverse: at a height of 720, image row 0 comes from GL row 719.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(height_ - 1 - y) * row], row, &out.rgba[static_cast<std::size_t>(y) * row]);
    // Blending can leave any alpha in the back buffer, which would make parts of the PNG
    // see-through.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

void Window::writeScreenshots() {
    const bool keepLast = !options_.screenshotOnExit.empty();
    // Reading pixels back stalls the GPU, so it is skipped when nobody wants the frame. With
    // screenshotOnExit set it happens on every frame.
    if (pendingShots_.empty() && !keepLast) return;
    Image frame;
    // The requests stay queued if the frame cannot be read, for instance at zero size, and are
    // tried again next frame.
    if (!readFrame(frame)) return;
    for (const auto& path : pendingShots_) {
        if (!writePng(frame, path, &screenshotError_)) diag::error("screenshot", screenshotError_);
    }
    // Cleared even when a write failed, so each picture is attempted once rather than on every
    // later frame.
    pendingShots_.clear();
    // Moved only after the loop, which still needs the pixels.
    if (keepLast) lastFrame_ = std::move(frame);
}

std::filesystem::path Window::timestampedScreenshotPath() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The milliseconds keep two shots taken within one second from sharing a name.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d-%03d.png", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    const std::filesystem::path dir = options_.dataDir.empty() ? std::filesystem::path(".") : options_.dataDir;
    return dir / name;
}

}  // namespace platform
