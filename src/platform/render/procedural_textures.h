// Procedural textures: the game's surfaces generated in code (no image files).
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/color.h"
#include "platform/render/texture.h"

namespace platform {

// Two-colour checkerboard of cells x cells squares.
TexturePtr makeChecker(int size = 128, int cells = 8, Color a = {0.9f, 0.9f, 0.9f}, Color b = {0.3f, 0.3f, 0.3f});
// Vertical stripes, `count` pairs across.
TexturePtr makeStripes(int size = 128, int count = 8, Color a = {0.95f, 0.8f, 0.1f}, Color b = {0.1f, 0.1f, 0.1f});
// A building facade: concrete with a grid of windows, some lit, some dark.
TexturePtr makeWindows(int size = 128, unsigned seed = 7);
// A road tile running along v: asphalt grain, solid white edge lines, a dashed centre line.
TexturePtr makeAsphalt(int size = 256, unsigned seed = 3);
// Grass: mottled greens.
TexturePtr makeGrass(int size = 128, unsigned seed = 11);
// A robot livery: body colour, trim colour, panel lines. index 0: red/silver, 1: blue/gold, 2: green/black.
TexturePtr makeCharacterLivery(int index, int size = 128);
// Plain white, the stand-in for "no texture".
TexturePtr makeWhite();

// A procedural texture by name ("checker", "stripes", "windows", "asphalt", "grass",
// "character0".."character2", "white"); null when the name is not one of them.
TexturePtr makeProceduralTexture(std::string_view name);

// Where the asphalt texture paints its markings, as fractions of the width (for tests and road layout).
struct AsphaltLayout {
    float edgeLine = 0.06f;      // centre of each solid edge line, from either side
    float lineWidth = 0.025f;    // width of a line
    int dashes = 4;              // centre-line dashes along v
};
AsphaltLayout asphaltLayout();

}  // namespace platform
