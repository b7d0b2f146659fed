// FrameSignature: the plan written out as numbers and compared with the last frame's.
#include "platform/render/frame_signature.h"

#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/frame_plan.h"

namespace platform {

namespace {

// Flattens the plan into one row of floats and compares it with the row kept from the previous
// call. The put overloads append matrices, vectors, colours and 64-bit numbers; sameAsLast uses
// them to fill current_ in a fixed order, compares it with last_, then swaps the two. Each call
// thus sets the reference for the next one, so a second call for the same frame would compare that
// frame with itself.
void put(std::vector<float>& out, const float* values, std::size_t count) { out.insert(out.end(), values, values + count); }
void put(std::vector<float>& out, const glm::mat4& m) { put(out, glm::value_ptr(m), 16); }
void put(std::vector<float>& out, glm::vec3 v) { put(out, glm::value_ptr(v), 3); }
void put(std::vector<float>& out, Color c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }
// Ids and counts as two floats each, exact up to 2^48.
void put(std::vector<float>& out, std::uint64_t n) {
    // A float holds whole numbers exactly only up to 2^24, so the low 24 bits and the rest go
    // separately: 16777217 becomes 1 and 1, where a single float would round it to 16777216.
    out.push_back(static_cast<float>(n & 0xffffffu));
    out.push_back(static_cast<float>(n >> 24));
}

}  // namespace

bool FrameSignature::sameAsLast(const FramePlan& plan, int width, int height) {
    current_.clear();
    put(current_, static_cast<std::uint64_t>(width));
    put(current_, static_cast<std::uint64_t>(height));
    put(current_, static_cast<std::uint64_t>(plan.hasCamera));
    put(current_, plan.viewProjection);
    put(current_, plan.view);
    put(current_, plan.cameraPosition);
    const EnvironmentSettings& env = plan.environment;
    put(current_, env.skyTop);
    put(current_, env.skyHorizon);
    put(current_, env.fogColor);
    current_.insert(current_.end(), {env.fog ? 1.0f : 0.0f, env.fogStart, env.fogEnd});
    put(current_, plan.lightDirection);
    put(current_, plan.lightColor);
    put(current_, plan.ambient);
    current_.insert(current_.end(), {plan.shadows ? 1.0f : 0.0f, plan.shadowStrength});
    put(current_, plan.lightViewProjection);
    for (const InstanceBatch& b : plan.batches) {
        const Material& m = *b.material;
        put(current_, b.mesh->id());
        put(current_, m.mainTexture() ? m.mainTexture()->id() : 0u);
        put(current_, m.color());
        put(current_, m.emissive());
        current_.insert(current_.end(), {m.tiling().x, m.tiling().y, m.worldScale()});
        // Batches differ in length, so the count marks where this one's matrices end.
        put(current_, static_cast<std::uint64_t>(b.instances.size()));
        for (const glm::mat4& i : b.instances) put(current_, i);
    }
    for (const ShadowBatch& b : plan.shadowBatches) {
        put(current_, b.mesh->id());
        put(current_, static_cast<std::uint64_t>(b.instances.size()));
        for (const glm::mat4& i : b.instances) put(current_, i);
    }
    // Bit for bit: a camera that moved by a hair is a new picture.
    const bool still = valid_ && plan.additive.empty() && plan.alpha.empty() && current_.size() == last_.size() &&
                       std::memcmp(current_.data(), last_.data(), current_.size() * sizeof(float)) == 0;
    // Runs whatever the result was, so last_ holds this frame's row; the old buffer comes back as
    // current_ and its capacity is reused.
    current_.swap(last_);
    valid_ = true;
    return still;
}

// Keeps both buffers; the next sameAsLast call returns false and sets the flag again.
void FrameSignature::forget() { valid_ = false; }

}  // namespace platform
