// UISystem: lays out every canvas, routes pointers, hotkeys and scripted clicks to the
// UI components, and draws the UI into the frame's 2D overlay.
//
// Wiring: add it after the InputSystem (it reads that frame's pointers and keys in its
// own frameBegin). In window runs call draw() from the renderer's overlay hook, between
// the ImGui new-frame and render calls; headless runs never draw.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/screen_markers.h"
#include "platform/ui/signal_palette.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class InputSystem;
class Button;
class Slider;
class Canvas;
class Scene;

// One laid-out element, in draw order (later ones are on top).
struct UiNode {
    ObjectRef object;
    Rect rect;
    glm::vec2 pixelScale{1.0f};
    float rotation = 0.0f;
    int depth = 0;  // 0: a root canvas
};

class UISystem : public EngineSystem {
public:
    // input may be null (then only code and scripts press buttons).
    explicit UISystem(InputSystem* input = nullptr);
    ~UISystem() override;

    // Fixes the screen size in pixels (tests, tools). Otherwise the size comes from the
    // size source, else from the ImGui display size, else 1280x720.
    void setScreenSize(glm::vec2 size) {
        screen_ = size;
        screenFixed_ = true;
    }
    glm::vec2 screenSize() const { return screen_; }
    // Asked for the window size at every layout when set (window runs).
    void setScreenSizeSource(std::function<glm::vec2()> source) { screenSource_ = std::move(source); }

    // The player's display choices: every canvas drawn at `scale` (1 = as laid out; hit tests
    // follow), labels wrapping inside their rectangles, the signal colours' palette.
    void setUiScale(float scale) { uiScale_ = scale > 0.0f ? scale : 1.0f; }
    float uiScale() const { return uiScale_; }
    // The scale a root canvas was last laid out at: the player's, held back on this window where
    // its layout would cover itself or leave the screen (`fittedUiScale`, canvas_fit.h); the
    // player's for a canvas not laid out.
    float canvasUiScale(const SceneObject& canvas) const;
    // The lowest of those over the canvases of the last layout (the player's with none).
    float lowestCanvasUiScale() const;
    void setWrapText(bool on) { wrapText_ = on; }
    bool wrapText() const { return wrapText_; }
    void setSignalPalette(SignalPalette palette) { palette_ = palette; }
    SignalPalette signalPalette() const { return palette_; }

    // Lays out every active canvas of the scene now.
    void layout(Scene& scene);
    // The elements of the last layout, in draw order.
    const std::vector<UiNode>& nodes() const { return nodes_; }

    // The component a press at p reaches (topmost active, interactable target), or null.
    Component* hitTest(glm::vec2 p) const;
    // The topmost active button under p, pressable or not (for tracing refused presses).
    Button* buttonUnder(glm::vec2 p) const;

    // Presses a button by object path from the scene root ("Canvas/MainPanel/Play"), as
    // scripts do; traced. True when it fired.
    bool clickPath(Scene& scene, std::string_view path, std::string_view source = "script");
    // Presses a button now; traced with its path and whether it fired. True when it fired.
    bool click(Button& button, std::string_view source);

    // Marks over world points (crosshairs), renewed by their owners every frame, cleared as
    // each frame begins and drawn under the canvases.
    ScreenMarkers& screenMarkers() { return markers_; }
    const ScreenMarkers& screenMarkers() const { return markers_; }

    // The slider that takes left/right keys (the last one pressed), or null.
    Slider* focusedSlider() const;

    // ---- focus navigation (pads and keyboards on menus and panels) ----
    // The d-pad, the left stick and the arrow keys move a focus over the pressable buttons
    // and sliders of navigable canvases that nothing covers (the topmost ones first); A or
    // Enter presses the focused button (the hotkeys on A and Enter wait that frame), and a
    // focused slider takes left and right. The focus shows once it is moved and hides at a
    // pointer press. B and Esc stay the back buttons' own hotkeys.
    Component* navigationFocus() const { return focusShown_ ? navFocus_.get() : nullptr; }
    // Suspends hotkeys and navigation (a control being rebound takes the next key itself).
    void setKeysCaptured(bool captured) { keysCaptured_ = captured; }
    bool keysCaptured() const { return keysCaptured_; }

    // Something drawn over every canvas (the house adverts) that is asked before the UI takes
    // input: a press it takes never reaches the UI, and while it is modal no hotkey does either.
    struct Cover {
        std::function<bool(glm::vec2 p)> takesPointer;
        std::function<bool()> modal;
    };
    // Installs the cover (an empty one removes it).
    void setCover(Cover cover) { cover_ = std::move(cover); }

    // ---- drawing (window runs) ----
    // A font for a pixel size (an ImFont*) instead of the window's DejaVu fonts.
    void setFontSource(std::function<void*(float pixelSize)> source) { fontSource_ = std::move(source); }
    // A texture for a sprite name (an ImTextureID); null draws the sprite as a plain shape.
    void setTextureSource(std::function<void*(std::string_view name)> source) { textureSource_ = std::move(source); }
    // Draws every canvas through ImGui's background draw list. Needs a live ImGui frame.
    void draw(Engine& engine);

    void frameBegin(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

private:
    struct Capture {
        Ref<Component> target;
        std::size_t node = 0;
    };

    InputSystem* input_;
    glm::vec2 screen_{1280.0f, 720.0f};
    bool screenFixed_ = false;
    std::function<glm::vec2()> screenSource_;
    std::function<void*(float)> fontSource_;
    std::function<void*(std::string_view)> textureSource_;
    std::vector<UiNode> nodes_;
    std::map<int, Capture> captures_;  // by pointer id
    Ref<Component> focus_;
    Cover cover_;
    bool mouseToWorld_ = false;  // the mouse button is down from a press no control took
    Ref<Component> navFocus_;     // the focused button or slider
    bool focusShown_ = false;
    bool keysCaptured_ = false;
    glm::vec2 navStick_{0.0f};    // the stick as last seen, for its edges
    std::vector<std::string> takenKeys_;  // "key:return" / "pad:a" when a focus press took them
    ScreenMarkers markers_;
    float uiScale_ = 1.0f;
    // The fitted scale of each root canvas alone or of a layout group's canvases shown together,
    // worked out again when the window, the choice or the group's shown canvases change.
    struct FittedScale {
        std::vector<ObjectRef> canvases;
        glm::vec2 window{0.0f};
        float chosen = 0.0f;
        float fitted = 1.0f;
    };
    std::vector<FittedScale> fitted_;
    std::vector<std::pair<ObjectRef, float>> laidOutCanvases_;  // with the scale each was laid out at
    float fittedScaleOf(const std::vector<SceneObject*>& together);
    bool wrapText_ = true;
    SignalPalette palette_ = SignalPalette::Standard;
    std::shared_ptr<bool> alive_;
    // The root canvases in scene order, and what they were found from.
    std::vector<ObjectRef> rootCanvases_;
    const Scene* orderScene_ = nullptr;
    std::uint64_t orderCanvases_ = ~0ull;
    std::uint64_t orderTree_ = ~0ull;

    void handlePointers(Engine& engine);
    void releaseMouseKey();
    void handleHotkeys();
    void handleSliderKeys();
    void handleNavigation();  // ui_navigation.cpp
    std::vector<Component*> navigationTargets() const;
    void traceRefused(const Button& button, std::string_view reason, std::string_view source) const;
    const UiNode* nodeOf(const Component& c) const;
};

// Registers every UI component type (Canvas, RectTransform, Image, Text, Button, Slider,
// Minimap, ObjectivePointer, ScaleTween, RotationTween, TouchStick, TouchButton, AdTester) with their authored fields.
void registerUiTypes(class Registry& registry);

}  // namespace platform
