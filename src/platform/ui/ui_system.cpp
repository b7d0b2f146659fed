// UISystem: layout of every canvas, hit testing, pointer routing, hotkeys and clicks.
#include "platform/ui/ui_system.h"

#include <algorithm>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_fit.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "platform/ui/objective_pointer.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace platform {
namespace {

// Where an object stands in the scene's depth-first order: its place among the roots, then
// among its parent's children, and so on down; comparing two of these compares the order.
std::vector<std::size_t> treePlace(const SceneObject& o) {
    std::vector<std::size_t> place;
    for (const SceneObject* at = &o; at; at = at->parent()) {
        // Children sit in a vector, the scene's roots in a deque.
        auto placeIn = [&](const auto& siblings) {
            // Falls back to the number of siblings when the object is not among them; each level
            // costs a linear search.
            return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin());
        };
        place.push_back(at->parent() ? placeIn(at->parent()->children()) : placeIn(at->scene().roots()));
    }
    // The climb gathers places from the object upwards, so they are turned round to put the root's
    // first. The third child of the second root gives {2, 1}, then {1, 2}, which sorts after its
    // parent's {1} and before the next root's {2}.
    std::reverse(place.begin(), place.end());
    return place;
}

// A canvas inside another enabled canvas is laid out by that one.
bool nested(const SceneObject& o) {
    // The walk starts at the parent, so an object's own canvas does not make it nested.
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (const Canvas* c = p->getComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}

// Appends a parent before its children and a whole subtree before the next sibling. Hit tests and
// hotkeys walk the list backwards and rely on this to meet the topmost element first.
void layoutTree(SceneObject& o, const ElementPlacement& here, int depth, std::vector<UiNode>& out) {
    // An object without a RectTransform still gets a node, and its children are placed against it
    // just the same.
    if (RectTransform* rt = o.getComponent<RectTransform>()) rt->setLayoutResult(here.rect, here.pixelScale, here.rotation);
    out.push_back(UiNode{ObjectRef(&o), here.rect, here.pixelScale, here.rotation, depth});
    // An inactive child is left out with everything below it, so none of that subtree has a node
    // to draw or press.
    for (SceneObject* child : o.children())
        if (child->activeInHierarchy()) layoutTree(*child, placeElement(*child, here), depth + 1, out);
}

// Drops the path's first character. The empty path is returned as it is, because substr(1) on an
// empty string throws.
std::string pathOf(const SceneObject& o) {
    std::string p = o.path();
    return p.empty() ? p : p.substr(1);
}

// Null gives null, so callers can pass what a handle's get() returns without checking it first.
PointerTarget* targetOf(Component* c) { return c ? dynamic_cast<PointerTarget*>(c) : nullptr; }

}  // namespace

UISystem::UISystem(InputSystem* input) : input_(input), alive_(std::make_shared<bool>(true)) {
    // The engine may tear its systems down in any order: the handler checks we still exist.
    if (input_)
        input_->setClickHandler([this, alive = std::weak_ptr<bool>(alive_)](const std::string& path) {
            // The lambda holds only a weak reference, so lock() fails once alive_ has gone with
            // this object, and the short circuit keeps `this` from being used. hasCurrent() has to
            // come before engine() for the same reason.
            if (alive.lock() && Engine::hasCurrent()) clickPath(engine().scene(), path, "script");
        });
}

UISystem::~UISystem() = default;

void UISystem::layout(Scene& scene) {
    // An installed source is asked first, even after setScreenSize; the ImGui size is read only
    // when neither was given. A display size of zero on either axis keeps the last known size.
    if (screenSource_) {
        screen_ = screenSource_();
    } else if (!screenFixed_ && ImGui::GetCurrentContext()) {
        const ImVec2 d = ImGui::GetIO().DisplaySize;
        if (d.x > 0 && d.y > 0) screen_ = {d.x, d.y};
    }
    nodes_.clear();
    // The root canvases in scene order, found again only when canvases or the tree changed.
    const LiveList<Canvas>& live = Canvas::live();
    // The scene's address and two version counters are the cache key. The filter below is run only
    // when one of the three differs; the null scene and ~0 versions they start with force it on
    // the first layout.
    if (orderScene_ != &scene || orderCanvases_ != live.version() || orderTree_ != scene.structureVersion()) {
        orderScene_ = &scene;
        orderCanvases_ = live.version();
        orderTree_ = scene.structureVersion();
        std::vector<std::pair<std::vector<std::size_t>, SceneObject*>> placed;
        live.forEach([&](Canvas& c) {
            SceneObject& o = c.object();
            // Comparing with getComponent lists an object that carries two canvases once, not
            // twice.
            if (&o.scene() == &scene && o.activeInHierarchy() && o.getComponent<Canvas>() == &c && !nested(o))
                placed.emplace_back(treePlace(o), &o);
        });
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        rootCanvases_.clear();
        for (const auto& [place, o] : placed) rootCanvases_.emplace_back(o);
    }
    std::vector<SceneObject*> canvases;
    for (const ObjectRef& r : rootCanvases_)
        if (SceneObject* o = r.get()) canvases.push_back(o);
    // Camera canvases under overlays, then by sorting order; ties keep scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](SceneObject* a, SceneObject* b) {
        const Canvas* ca = a->getComponent<Canvas>();
        const Canvas* cb = b->getComponent<Canvas>();
        const int ma = ca->renderMode == CanvasMode::Overlay ? 1 : 0, mb = cb->renderMode == CanvasMode::Overlay ? 1 : 0;
        // The render mode outranks the sorting order: a camera canvas with order 50 still goes
        // under an overlay with order 0.
        if (ma != mb) return ma < mb;
        return ca->sortingOrder < cb->sortingOrder;
    });
    // A canvas fits alone; the shown canvases of one layout group fit together.
    std::map<std::string, std::vector<SceneObject*>> groups;
    // Members are gathered in draw order, and fittedScaleOf compares its cached lists in that same
    // order.
    for (SceneObject* c : canvases)
        if (const std::string& g = c->getComponent<Canvas>()->layoutGroup; !g.empty()) groups[g].push_back(c);
    std::map<std::string, float> groupScale;
    for (const auto& [name, members] : groups) groupScale[name] = fittedScaleOf(members);
    laidOutCanvases_.clear();
    for (SceneObject* c : canvases) {
        const std::string& g = c->getComponent<Canvas>()->layoutGroup;
        const float s = g.empty() ? fittedScaleOf({c}) : groupScale[g];
        // Each canvas appends its nodes after those of the canvases sorted before it, which makes
        // nodes_ one draw order for the whole screen.
        layoutTree(*c, canvasPlacement(*c, screen_, s), 0, nodes_);
        laidOutCanvases_.push_back({ObjectRef(c), s});
    }
}

// Looks the scale up by three things: the same canvases in the same order, the window size and the
// player's chosen scale. Only a miss calls fittedUiScale.
float UISystem::fittedScaleOf(const std::vector<SceneObject*>& together) {
    const auto same = [&](const FittedScale& f) {
        if (f.canvases.size() != together.size()) return false;
        for (std::size_t i = 0; i < together.size(); ++i)
            if (f.canvases[i].get() != together[i]) return false;
        return true;
    };
    // An entry with a destroyed canvas can never match again, so it is dropped before the search.
    std::erase_if(fitted_, [](const FittedScale& f) {
        return std::any_of(f.canvases.begin(), f.canvases.end(), [](const ObjectRef& c) { return !c; });
    });
    for (const FittedScale& f : fitted_)
        if (same(f) && f.window == screen_ && f.chosen == uiScale_) return f.fitted;
    // A miss may mean that the same canvases were fitted for another window or choice. Removing
    // that entry first leaves one per set, so dragging a window's edge does not grow the list with
    // every size.
    std::erase_if(fitted_, same);
    std::vector<const SceneObject*> objects(together.begin(), together.end());
    const float s = fittedUiScale(objects, screen_, uiScale_);
    FittedScale entry{{}, screen_, uiScale_, s};
    for (SceneObject* c : together) entry.canvases.push_back(ObjectRef(c));
    fitted_.push_back(std::move(entry));
    return s;
}

float UISystem::canvasUiScale(const SceneObject& canvas) const {
    for (const auto& [c, s] : laidOutCanvases_)
        if (c.get() == &canvas) return s;
    return uiScale_;
}

float UISystem::lowestCanvasUiScale() const {
    float lowest = uiScale_;
    bool any = false;
    for (const auto& [c, s] : laidOutCanvases_)
        if (c) {
            // The first live canvas replaces the starting value instead of being compared with it,
            // so the result is a scale some canvas really has. Scales of 1.2 and 1.1 give 1.1.
            lowest = any ? std::min(lowest, s) : s;
            any = true;
        }
    return lowest;
}

Component* UISystem::hitTest(glm::vec2 p) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        SceneObject* o = it->object.get();
        // Objects can be destroyed or switched off after the layout, so both are checked again
        // here. The test uses the plain rect; the node's rotation plays no part.
        if (!o || !o->activeInHierarchy() || !it->rect.contains(p)) continue;
        // A button that cannot be pressed neither fires nor hides what is under it.
        if (o->getComponent<Button>() && !o->getComponent<Button>()->acceptsPointer()) continue;
        // An object's own targets are tried before its image, so a button with a background image
        // still gets its press.
        for (const auto& c : o->components())
            if (PointerTarget* t = targetOf(c.get()); t && t->acceptsPointer()) return c.get();
        // An image that takes raycasts ends the search with null, which hides everything drawn
        // under it.
        if (const UiImage* img = o->getComponent<UiImage>(); img && img->raycastTarget && img->isActiveAndEnabled()) return nullptr;
    }
    return nullptr;
}

// Unlike hitTest, this looks past blocking images and buttons that refuse presses, so it can find
// the button to name when a press reached no target.
Button* UISystem::buttonUnder(glm::vec2 p) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        SceneObject* o = it->object.get();
        if (o && o->activeInHierarchy() && it->rect.contains(p))
            if (Button* b = o->getComponent<Button>()) return b;
    }
    return nullptr;
}

// Null when the object was not part of the last layout, for example because it or a parent was
// inactive.
const UiNode* UISystem::nodeOf(const Component& c) const {
    for (const UiNode& n : nodes_)
        if (n.object.get() == &c.object()) return &n;
    return nullptr;
}

Slider* UISystem::focusedSlider() const { return dynamic_cast<Slider*>(focus_.get()); }

void UISystem::traceRefused(const Button& button, std::string_view reason, std::string_view source) const {
    if (!Engine::hasCurrent()) return;
    engine().trace("click", [&](nlohmann::json& o) {
        o["path"] = pathOf(button.object());
        o["fired"] = false;
        o["reason"] = std::string(reason);
        o["source"] = std::string(source);
    });
}

// Pointer releases, hotkeys, focus presses and scripted clicks all end here, so the check, the
// trace and the sound are the same for each. An empty reason means the button can be pressed.
bool UISystem::click(Button& button, std::string_view source) {
    const std::string why = button.whyNotPressable();
    if (!why.empty()) {
        traceRefused(button, why, source);
        return false;
    }
    const std::string path = pathOf(button.object());
    Engine& e = button.scene().engine();
    e.trace("click", [&](nlohmann::json& o) {
        o["path"] = path;
        o["fired"] = true;
        o["source"] = std::string(source);
    });
    if (!button.sound.empty())
        if (AudioSystem* audio = e.system<AudioSystem>()) audio->playUiSound(button.sound, 1.0f, path);
    // Comes last, so nothing here reads the button after its own handler has run.
    return button.press();
}

// Leading slashes are stripped, so "/Canvas/Play" and "Canvas/Play" find the same object and are
// traced alike.
bool UISystem::clickPath(Scene& scene, std::string_view path, std::string_view source) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto refuse = [&](std::string_view reason) {
        scene.engine().trace("click", [&](nlohmann::json& o) {
            o["path"] = std::string(path);
            o["fired"] = false;
            o["reason"] = std::string(reason);
            o["source"] = std::string(source);
        });
        return false;
    };
    SceneObject* object = scene.findPath(path);
    if (!object) return refuse("no such object");
    Button* button = object->getComponent<Button>();
    if (!button) return refuse("no button on the object");
    // No hit test is made: a script can press a button that something covers, as long as the
    // button itself does not refuse.
    return click(*button, source);
}

void UISystem::handlePointers(Engine& engine) {
    // Drop holds whose target went away or stopped taking presses.
    for (auto it = captures_.begin(); it != captures_.end();) {
        Component* c = it->second.target.get();
        PointerTarget* t = targetOf(c);
        if (!t || !t->acceptsPointer()) {
            // A target that still exists is told its hold is over; one that was destroyed has
            // nobody left to tell.
            if (t) t->pointerCancel();
            it = captures_.erase(it);
        } else {
            ++it;
        }
    }
    if (!input_) return;
    for (const PointerSample& s : input_->pointerSamples()) {
        switch (s.kind) {
            case PointerSample::Kind::Down: {
                focusShown_ = false;  // a pointer user sees no focus
                // A second Down for a pointer that already holds a target is ignored until its Up.
                if (captures_.count(s.id)) break;
                if (cover_.takesPointer && cover_.takesPointer(s.position)) break;
                Component* hit = hitTest(s.position);
                if (!hit) {
                    if (Button* b = buttonUnder(s.position)) {
                        traceRefused(*b, b->whyNotPressable(), "pointer");
                    } else if (s.id == 0 && !mouseToWorld_) {
                        // A mouse press on the world, not on a control: the game's mouse key.
                        mouseToWorld_ = true;
                        input_->setMouseKey(true);
                    }
                    break;
                }
                // Not null here: hitTest took the component from an object in nodes_, and the list
                // has not changed since.
                const UiNode* node = nodeOf(*hit);
                // From now on this pointer's moves and its release go to this target, wherever the
                // pointer is.
                captures_[s.id] = Capture{Ref<Component>(hit)};
                if (dynamic_cast<Slider*>(hit)) focus_ = Ref<Component>(hit);
                targetOf(hit)->pointerDown(PointerEvent{s.id, s.position, node->rect, node->pixelScale});
                break;
            }
            case PointerSample::Kind::Move:
            case PointerSample::Kind::Up: {
                // Has to come before the capture lookup, because a press on the world leaves no
                // capture and would break out below.
                if (s.kind == PointerSample::Kind::Up && s.id == 0) releaseMouseKey();
                auto it = captures_.find(s.id);
                if (it == captures_.end()) break;
                Component* c = it->second.target.get();
                PointerTarget* t = targetOf(c);
                if (!t) {
                    captures_.erase(it);
                    break;
                }
                const UiNode* node = nodeOf(*c);
                // A held target that has dropped out of the layout still gets its events, with an
                // empty rect and a scale of 1.
                const Rect rect = node ? node->rect : Rect{};
                const PointerEvent ev{s.id, s.position, rect, node ? node->pixelScale : glm::vec2(1.0f)};
                if (s.kind == PointerSample::Kind::Move) {
                    t->pointerDrag(ev);
                    break;
                }
                // The node check matters: edges count as inside, so the empty rect would contain a
                // release at (0, 0).
                const bool inside = node && rect.contains(s.position);
                // Erased before the callbacks run. If one of them unloads the scene,
                // sceneUnloading clears captures_, and this hold must not get a cancel on top of
                // its release.
                captures_.erase(it);
                t->pointerUp(ev, inside);
                // A button fires on release, and only over its own rect; sliding off before
                // letting go calls pointerUp without a click.
                if (auto* b = dynamic_cast<Button*>(c); b && inside) click(*b, "pointer");
                break;
            }
        }
    }
    (void)engine;
}

void UISystem::releaseMouseKey() {
    // Lifts the key only if a press here set it, so repeated calls do nothing.
    if (!mouseToWorld_) return;
    mouseToWorld_ = false;
    if (input_) input_->setMouseKey(false);
}

void UISystem::handleHotkeys() {
    if (!input_ || keysCaptured_ || (cover_.modal && cover_.modal())) return;
    // Starts from the keys a focus press took this frame, so handleNavigation has to run first.
    std::vector<std::string> used = takenKeys_;
    // Topmost first: one key presses one button.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        SceneObject* o = it->object.get();
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b || !b->enabled()) continue;
        std::string key;
        // The first of the button's keys that went down counts, and its pad button only if none
        // did. The prefixes keep the keyboard's A apart from the pad's A.
        for (const std::string& k : b->keys())
            if (key.empty() && input_->getKeyDown(k)) key = "key:" + normalizeKeyName(k);
        if (const std::string pad = b->pad(); key.empty() && !pad.empty() && input_->getPadButtonDown(pad))
            key = "pad:" + normalizePadButtonName(pad);
        if (key.empty() || std::find(used.begin(), used.end(), key) != used.end()) continue;
        // A refusing button does not use the key up, so one further down with the same hotkey can
        // still fire.
        if (!b->acceptsPointer()) {
            traceRefused(*b, b->whyNotPressable(), "hotkey");
            continue;
        }
        used.push_back(key);
        click(*b, "hotkey");
    }
}

// Handles the keyboard's arrows only; the pad's steps for a focused slider are made in
// handleNavigation.
void UISystem::handleSliderKeys() {
    Slider* s = focusedSlider();
    if (!input_ || keysCaptured_ || !s || !s->acceptsPointer() || (cover_.modal && cover_.modal())) return;
    if (input_->getKeyDown("left")) s->setValue(s->value - s->keyStep);
    if (input_->getKeyDown("right")) s->setValue(s->value + s->keyStep);
}

// The order matters: the layout comes first so that presses meet this frame's rects, and
// navigation comes before hotkeys so that it can claim Enter and A.
void UISystem::frameBegin(Engine& engine) {
    markers_.clear();
    layout(engine.scene());
    handlePointers(engine);
    handleNavigation();
    handleHotkeys();
    handleSliderKeys();
    const double now = engine.time().realTime();
    // The clicks above may have destroyed objects, so each handle is read again.
    for (const UiNode& n : nodes_)
        if (SceneObject* o = n.object.get())
            if (Minimap* m = o->getComponent<Minimap>(); m && m->isActiveAndEnabled()) m->refreshIfDue(now);
    for (const UiNode& n : nodes_)
        if (SceneObject* o = n.object.get())
            if (ObjectivePointer* p = o->getComponent<ObjectivePointer>(); p && p->isActiveAndEnabled()) p->refreshIfDue(now);
}

void UISystem::sceneUnloading(Engine&, Scene&) {
    // Held targets are cancelled before the captures are cleared. A finger still down then has no
    // capture, and its later Up is ignored.
    for (auto& [id, cap] : captures_)
        if (PointerTarget* t = targetOf(cap.target.get())) t->pointerCancel();
    captures_.clear();
    // Without this, a mouse key pressed on the world would stay down into the next scene.
    releaseMouseKey();
    focus_.reset();
    navFocus_.reset();
    focusShown_ = false;
    nodes_.clear();
    fitted_.clear();
    laidOutCanvases_.clear();
    markers_.clear();
}

}  // namespace platform
