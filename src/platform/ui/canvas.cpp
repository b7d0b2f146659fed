// Canvas: finding the root of a UI tree.
#include "platform/ui/canvas.h"

#include "platform/core/scene_object.h"

namespace platform {

bool Canvas::isRoot() const {
    const SceneObject* p = object().parent();
    return !p || !p->getComponentInParent<Canvas>();
}

}  // namespace platform
