// UI fonts: DejaVu Sans (regular and bold) baked into the ImGui atlas at the pixel
// sizes the game uses, so text is drawn at its native size and stays crisp.
#pragma once

#include <vector>

struct ImFont;

namespace platform {

// The baked pixel sizes: 14, 18, 24, 32, 48, 64.
const std::vector<int>& uiFontSizes();
// The font baked nearest to `pixelSize` (ties go to the larger), regular or bold.
// Falls back to ImGui's built-in font when DejaVu is not installed; null without an ImGui context.
ImFont* uiFont(float pixelSize, bool bold = false);

namespace detail {
// Adds the fonts to the current ImGui context's atlas (the window does this once).
// False when the font files are missing (the built-in font is used).
bool loadUiFonts();
// Forgets the fonts of a context about to be destroyed.
void resetUiFonts();
}  // namespace detail

}  // namespace platform
