// DevOverlay: the F3 developer panel (Dear ImGui): frame-time graph, fps, object
// count, draw calls and triangles.
#pragma once

#include <array>
#include <cstddef>

#include "platform/render/frame_plan.h"

namespace platform {

class DevOverlay {
public:
    static constexpr std::size_t kHistory = 180;  // frames in the graph

    // Records one frame's real duration and counters.
    void record(double frameSeconds, const RenderStats& stats);
    // Draws the panel into the current ImGui frame.
    void draw() const;

    // Mean fps over the history (0 before any frame).
    double averageFps() const;

private:
    std::array<float, kHistory> frameMs_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    RenderStats stats_;
};

}  // namespace platform
