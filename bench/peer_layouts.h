// The layouts of the side-by-side workloads (../shared/peers/godot/README.md gives them as
// formulas; these are the same formulas): the city of static boxes, the falling pile, the
// level's debris, car loops and patrol squares. Plain numbers, no engine types.
#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace bench {

struct StaticBox {
    glm::vec3 centre;
    glm::vec3 size;
};

// An n x n grid of square cells `cell` metres wide, centred on the origin. Cells with
// lo <= i, j <= hi stay empty (a plaza); the first `count` other cells, row by row (j outer,
// i inner), each get a box of cell/2 x h x cell/2 on the ground, h = 8 + 8 ((7i + 13j) mod 5).
inline std::vector<StaticBox> city(int n, float cell, int lo, int hi, int count) {
    std::vector<StaticBox> out;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (static_cast<int>(out.size()) == count) return out;
            if (i >= lo && i <= hi && j >= lo && j <= hi) continue;
            const float h = 8.0f + 8.0f * static_cast<float>((i * 7 + j * 13) % 5);
            const float x = -0.5f * static_cast<float>(n) * cell + (static_cast<float>(i) + 0.5f) * cell;
            const float z = -0.5f * static_cast<float>(n) * cell + (static_cast<float>(j) + 0.5f) * cell;
            out.push_back({{x, h * 0.5f, z}, {cell * 0.5f, h, cell * 0.5f}});
        }
    return out;
}

struct Pose {
    glm::vec3 position;
    glm::vec3 eulerDegrees;  // z, then x, then y: the same order as the peer's rotation_degrees
};

// The physics pile: a 20 x 50 grid of 1 m cubes 1.3 m apart, dropped from 3 to 7 m and
// tilted up to 15 degrees so that they tip onto their neighbours.
inline std::vector<Pose> pileCubes() {
    std::vector<Pose> out;
    for (int ix = 0; ix < 20; ++ix)
        for (int iz = 0; iz < 50; ++iz) {
            const glm::vec3 p((static_cast<float>(ix) - 9.5f) * 1.3f, 3.0f + 0.5f * static_cast<float>((ix * 7 + iz * 13) % 9),
                              (static_cast<float>(iz) - 24.5f) * 1.3f);
            const glm::vec3 r(static_cast<float>((ix * 3 + iz) % 7 - 3) * 5.0f, 0.0f, static_cast<float>((ix + iz * 5) % 7 - 3) * 5.0f);
            out.push_back({p, r});
        }
    return out;
}

inline std::vector<StaticBox> pileCity() { return city(16, 25.0f, 6, 9, 200); }

// The level: 200 debris cubes of 10 kg in the plaza, yawed in steps of 11.25 degrees.
inline std::vector<Pose> levelDebris() {
    std::vector<Pose> out;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 20; ++b)
            out.push_back({{-45.0f + 10.0f * static_cast<float>(a), 1.0f + 0.6f * static_cast<float>((a + 2 * b) % 4),
                            -47.5f + 5.0f * static_cast<float>(b)},
                           {0.0f, static_cast<float>((a * 7 + b * 3) % 8) * 11.25f, 0.0f}});
    return out;
}

inline std::vector<StaticBox> levelCity() { return city(20, 20.0f, 5, 14, 300); }

// Car k drives the square loop of half-size 48 + 10 (k mod 5), corners (h,-h), (h,h), (-h,h), (-h,-h).
inline std::vector<glm::vec3> carLoop(int k) {
    const float h = 48.0f + 10.0f * static_cast<float>(k % 5);
    return {{h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 0, -h}};
}

// Agent a patrols a 8 m square around (-30 + 12 (a mod 6), 0, -24 + 12 floor(a / 6)).
inline std::vector<glm::vec3> patrolSquare(int a) {
    const glm::vec3 c(-30.0f + 12.0f * static_cast<float>(a % 6), 0.0f, -24.0f + 12.0f * static_cast<float>(a / 6));
    return {c + glm::vec3(4, 0, -4), c + glm::vec3(4, 0, 4), c + glm::vec3(-4, 0, 4), c + glm::vec3(-4, 0, -4)};
}

}  // namespace bench
