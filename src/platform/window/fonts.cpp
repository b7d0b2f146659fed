// UI fonts: atlas loading and nearest-size lookup.
#include "platform/window/fonts.h"

#include <cmath>
#include <filesystem>

#include <imgui.h>

namespace platform {

namespace {
// Loads the UI fonts into the ImGui atlas and picks among them by size. loadUiFonts fills a shared
// table, uiFont reads it, and resetUiFonts empties it when the context goes, because the pointers
// belong to that context's atlas.
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontTable {
    std::vector<ImFont*> regular;  // parallel to uiFontSizes()
    std::vector<ImFont*> bold;
};
FontTable& table() {
    static FontTable t;
    return t;
}
}  // namespace

const std::vector<int>& uiFontSizes() {
    static const std::vector<int> sizes = {14, 18, 24, 32, 48, 64};
    return sizes;
}

ImFont* uiFont(float pixelSize, bool bold) {
    if (!ImGui::GetCurrentContext()) return nullptr;
    const std::vector<ImFont*>& fonts = bold ? table().bold : table().regular;
    // The table is empty before loading or without the regular font; the atlas's first font then
    // serves every size.
    if (fonts.empty()) return ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    const std::vector<int>& sizes = uiFontSizes();
    std::size_t best = 0;
    // Sizes ascend, so <= lets the larger win a tie: 16 picks 18, not 14.
    for (std::size_t i = 1; i < sizes.size(); ++i)
        if (std::abs(static_cast<float>(sizes[i]) - pixelSize) <= std::abs(static_cast<float>(sizes[best]) - pixelSize)) best = i;
    return fonts[best];
}

namespace detail {

bool loadUiFonts() {
    ImGuiIO& io = ImGui::GetIO();
    FontTable& t = table();
    t = FontTable{};
    const bool haveRegular = std::filesystem::exists(kRegular);
    const bool haveBold = std::filesystem::exists(kBold);
    if (!haveRegular) {
        io.Fonts->AddFontDefault();
        return false;
    }
    ImFontConfig cfg;
    cfg.OversampleH = 2;  // sharper horizontal positioning at small sizes
    cfg.OversampleV = 1;
    // The first font added is ImGui's default: regular 18 px reads well in the dev overlay.
    for (int px : uiFontSizes()) {
        ImFont* f = io.Fonts->AddFontFromFileTTF(kRegular, static_cast<float>(px), &cfg);
        t.regular.push_back(f);
    }
    // Without the bold file, t.bold.size() is the index being filled, so 24 px bold borrows
    // regular[2].
    for (int px : uiFontSizes())
        t.bold.push_back(haveBold ? io.Fonts->AddFontFromFileTTF(kBold, static_cast<float>(px), &cfg) : t.regular[t.bold.size()]);
    // Index 1 is 18 px; the first font added is 14 px.
    io.FontDefault = t.regular[1];
    return haveBold;
}

void resetUiFonts() { table() = FontTable{}; }

}  // namespace detail
}  // namespace platform
