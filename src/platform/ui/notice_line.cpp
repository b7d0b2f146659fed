// NoticeLine: drawn centred near the bottom, white on a dark band, fading out in its last second.
#include "platform/ui/notice_line.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/window/fonts.h"

namespace platform {
namespace {
constexpr float kWidestShare = 0.92f;  // of the screen's width, band included
constexpr float kBandSide = 0.6f;      // the band beyond each end of the text, in text heights
}  // namespace

void NoticeLine::draw(double now, float uiScale) const {
    if (!visible(now) || !ImGui::GetCurrentContext()) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    float px = std::clamp(screen.y / 36.0f, 14.0f, 32.0f) * std::max(uiScale, 0.1f);
    ImFont* font = uiFont(px);
    if (!font) font = ImGui::GetFont();
    ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.0f, text_.c_str());
    // One line, never cut at the screen's sides: a long one at a large scale comes down to fit.
    const float room = screen.x * kWidestShare, taken = size.x + px * 2.0f * kBandSide;
    if (taken > room) {
        px *= room / taken;
        font = uiFont(px);
        if (!font) font = ImGui::GetFont();
        size = font->CalcTextSizeA(px, FLT_MAX, 0.0f, text_.c_str());
    }
    const float alpha = static_cast<float>(std::clamp(until_ - now, 0.0, 1.0));
    const ImVec2 at((screen.x - size.x) * 0.5f, screen.y - size.y - px * 2.0f);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(at.x - px * kBandSide, at.y - px * 0.3f), ImVec2(at.x + size.x + px * kBandSide, at.y + size.y + px * 0.3f),
                      IM_COL32(0, 0, 0, static_cast<int>(170 * alpha)), px * 0.3f);
    dl->AddText(font, px, at, IM_COL32(255, 255, 255, static_cast<int>(240 * alpha)), text_.c_str());
}

}  // namespace platform
