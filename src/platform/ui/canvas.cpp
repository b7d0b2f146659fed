// Canvas: the list of live canvases, finding the root of a UI tree.
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"

namespace platform {

namespace {
// Holds the one list that onEnable, onDisable and the destructor keep up to date. A function-local
// static is built on first use, so it does not depend on initialisation order between source
// files.
LiveList<Canvas>& liveCanvases() {
    static LiveList<Canvas> list;
    return list;
}
}  // namespace

const LiveList<Canvas>& Canvas::live() { return liveCanvases(); }

// Also covers a canvas destroyed while still listed, which would otherwise leave a dangling entry.
Canvas::~Canvas() { liveCanvases().remove(liveSlot_); }
void Canvas::onEnable() { liveCanvases().add(*this, liveSlot_); }
void Canvas::onDisable() { liveCanvases().remove(liveSlot_); }

bool Canvas::isRoot() const {
    const SceneObject* p = object().parent();
    // The search starts at the parent so that this canvas cannot find itself.
    return !p || !p->getComponentInParent<Canvas>();
}

bool heldAsPlayControl(const Component& c) {
    const InputSystem* input = c.scene().engine().system<InputSystem>();
    if (!input || !input->playHeld()) return false;
    const Canvas* canvas = c.object().getComponentInParent<Canvas>();
    return canvas && canvas->playControls;
}

}  // namespace platform
