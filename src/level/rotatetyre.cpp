// rotatetyre: follows the car's avoidtrafic `walk` flag, every frame.
#include "level/rotatetyre.h"

#include "platform/content/registry.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"

// Turns its object about the object's own X axis by a fixed step on each frame in which the linked
// car's flag is set. onStart looks the component up on mycar, so onFrame only has to read the
// handle.
void rotatetyre::registerType(platform::Registry& r) {
    r.add<rotatetyre>("rotatetyre")
        .field("mycar", &rotatetyre::mycar)
        .field("avoidtraficScript", &rotatetyre::avoidtraficScript);
}

void rotatetyre::onStart() {
    // A live mycar replaces an authored avoidtraficScript, even with null.
    if (platform::SceneObject* car = mycar.get()) avoidtraficScript = car->getComponent<avoidtrafic>();
    if (mycar && !avoidtraficScript)
        platform::diag::warn("rotatetyre", "'" + object().path() + "': mycar carries no avoidtrafic; the tyre stands still");
}

void rotatetyre::onFrame() {
    if (!mycar) return;
    const avoidtrafic* car = avoidtraficScript.get();
    if (car && car->walk) transform().rotate(glm::vec3(1, 0, 0), kDegreesPerFrame, platform::Space::Self);
}
