// FrameSignature: tells whether a frame's 3D picture is the same as the last one's, so a still
// scene (a paused level, an end panel over a stopped car) is drawn once and shown again instead
// of being shaded anew every frame. Everything the scene passes read goes into the signature:
// the view, the light, sky and fog, each batch's mesh, material values and instances, and the
// shadow casters. Particles move every frame, so a plan with any is never still.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct FramePlan;

class FrameSignature {
public:
    // Takes this frame's plan drawn at width x height; true when it draws exactly what the
    // previous call's did (never on the first call, nor after forget()).
    bool sameAsLast(const FramePlan& plan, int width, int height);
    // The next frame is taken as new whatever it holds (the kept picture was lost).
    void forget();

private:
    std::vector<float> last_;
    std::vector<float> current_;
    bool valid_ = false;
};

}  // namespace platform
