// DevOverlay: a small always-on-top ImGui window in the top-left corner.
#include "platform/render/dev_overlay.h"

#include <algorithm>

#include <imgui.h>

namespace platform {

// Writes into a ring: next_ is the slot to fill, and once count_ reaches kHistory each new frame
// replaces the oldest. Only the latest counters are kept, so draw() shows times over many frames
// but stats of one.
void DevOverlay::record(double frameSeconds, const RenderStats& stats) {
    frameMs_[next_] = static_cast<float>(frameSeconds * 1000.0);
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
    stats_ = stats;
}

// Divides frames by total time instead of averaging the rates: 10 ms and 30 ms give 2000 / 40 = 50
// fps, not 66.7.
double DevOverlay::averageFps() const {
    if (count_ == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count_; ++i) sum += frameMs_[i];
    return sum > 0.0 ? 1000.0 * static_cast<double>(count_) / sum : 0.0;
}

void DevOverlay::draw() const {
    if (!ImGui::GetCurrentContext()) return;
    // The graph reads oldest to newest.
    std::array<float, kHistory> ordered{};
    // With 3 frames stored and next_ = 3 this starts at slot 0; with a full ring and next_ = 5 it
    // starts at slot 5, the oldest.
    for (std::size_t i = 0; i < count_; ++i) ordered[i] = frameMs_[(next_ + kHistory - count_ + i) % kHistory];
    const float last = count_ ? ordered[count_ - 1] : 0.0f;
    float worst = 0.0f;
    for (std::size_t i = 0; i < count_; ++i) worst = std::max(worst, ordered[i]);

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.7f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Dev overlay", nullptr, flags)) {
        ImGui::Text("%.1f fps  (%.2f ms, worst %.2f ms)", averageFps(), last, worst);
        // The top of the scale stays at 33.4 ms until a slower frame raises it, so steady graphs
        // remain comparable.
        ImGui::PlotLines("##frametime", ordered.data(), static_cast<int>(count_), 0, "frame ms", 0.0f,
                         std::max(33.4f, worst), ImVec2(260, 60));
        ImGui::Text("objects %zu   renderers %zu", stats_.objects, stats_.renderers);
        ImGui::Text("visible %zu   culled %zu   shadow casters %zu", stats_.visible, stats_.culled, stats_.shadowCasters);
        ImGui::Text("draw calls %zu   triangles %zu", stats_.drawCalls, stats_.triangles);
        ImGui::Text("particles %zu   3D scale %.0f%%", stats_.particles, stats_.renderScale * 100.0f);
    }
    // ImGui needs End() even when Begin() returned false.
    ImGui::End();
}

}  // namespace platform
