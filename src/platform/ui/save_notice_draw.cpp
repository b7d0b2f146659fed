// SaveNotice::draw: the strip painted with ImGui over every canvas and advert.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/save_notice.h"
#include "platform/ui/ui_system.h"
#include "platform/window/fonts.h"

namespace platform {
namespace {

ImFont* font(float px) {
    if (ImFont* f = uiFont(px, false)) return f;
    return ImGui::GetFont();
}

// Trouble is amber on dark, so it reads as a warning without looking like a button.
ImU32 edge(SaveNotice::Tone tone) {
    switch (tone) {
        case SaveNotice::Tone::Trouble: return IM_COL32(240, 176, 48, 255);
        case SaveNotice::Tone::Saved: return IM_COL32(80, 200, 120, 255);
        case SaveNotice::Tone::Info: return IM_COL32(150, 170, 200, 255);
    }
    return IM_COL32(150, 170, 200, 255);
}

}  // namespace

void SaveNotice::draw(Engine&) {
    if (!ImGui::GetCurrentContext() || !view_) return;
    const glm::vec2 screen = screenSize();
    // The canvases' scale, held back where the player's would not fit this window.
    const float uiScale = ui_ ? ui_->lowestCanvasUiScale() : 1.0f;
    const float s = canvasScaleFactor(screen, {1280.0f, 720.0f}, ScaleMode::Fit) * uiScale;
    const float px = 16.0f * s;
    const std::string& text = view_->text;
    // Lay out once to learn how many lines the text wraps to at the strip's width.
    Rect r = stripRect(screen, 1, uiScale);
    const float pad = 12.0f * s;
    const float wrap = r.w - 2.0f * pad - 6.0f * s;
    const ImVec2 size = font(px)->CalcTextSizeA(px, FLT_MAX, wrap, text.c_str(), text.c_str() + text.size());
    const int lines = std::max(1, static_cast<int>(size.y / px + 0.5f));
    r = stripRect(screen, lines, uiScale);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddRectFilled({r.x, r.y}, {r.right(), r.bottom()}, IM_COL32(16, 20, 28, 235), 10.0f * s);
    dl->AddRectFilled({r.x, r.y}, {r.x + 6.0f * s, r.bottom()}, edge(view_->tone), 10.0f * s, ImDrawFlags_RoundCornersLeft);
    dl->AddRect({r.x, r.y}, {r.right(), r.bottom()}, edge(view_->tone), 10.0f * s, 0, 1.5f * s);
    const float textHeight = size.y;
    const ImVec2 at(r.x + pad + 6.0f * s, r.y + (r.h - textHeight) * 0.5f);
    dl->AddText(font(px), px, at, IM_COL32(245, 245, 245, 255), text.c_str(), text.c_str() + text.size(), wrap);
}

}  // namespace platform
