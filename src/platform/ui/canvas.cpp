// Canvas: the list of live canvases, finding the root of a UI tree.
#include "platform/ui/canvas.h"

#include "platform/core/scene_object.h"

namespace platform {

namespace {
LiveList<Canvas>& liveCanvases() {
    static LiveList<Canvas> list;
    return list;
}
}  // namespace

const LiveList<Canvas>& Canvas::live() { return liveCanvases(); }

Canvas::~Canvas() { liveCanvases().remove(liveSlot_); }
void Canvas::onEnable() { liveCanvases().add(*this, liveSlot_); }
void Canvas::onDisable() { liveCanvases().remove(liveSlot_); }

bool Canvas::isRoot() const {
    const SceneObject* p = object().parent();
    return !p || !p->getComponentInParent<Canvas>();
}

}  // namespace platform
