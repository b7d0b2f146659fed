// Plain value types shared by the physics components and queries.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;

// How a force or torque is applied (per physics step for Force / Acceleration).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete, or continuous (swept) detection for fast bodies.
enum class CollisionDetection { Discrete, Continuous, ContinuousSpeculative };

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Wall time of one physics step by part, in microseconds (benches print it to show where a
// step goes; zero for the parts a skipped step did not run).
struct StepTimes {
    double push = 0;         // moved colliders and kinematic bodies into the world, wheel inputs
    double prepare = 0;      // gravity, damping, prediction and predictive contacts of the awake bodies
    double bounds = 0;       // their bounds into the broad phase
    double broadPhase = 0;   // the pairs whose bounds overlap
    double narrowPhase = 0;  // the contacts of those pairs
    double islands = 0;      // islands from touching contacts, sleep and wake, batches
    double solve = 0;        // the island solves
    double integrate = 0;    // new poses, actions (the cars' wheels), sleep timers
    double writeBack = 0;    // poses into the transforms, wheel state
    double events = 0;       // touching pairs into trigger and collision events
    double total() const { return push + prepare + bounds + broadPhase + narrowPhase + islands + solve + integrate + writeBack + events; }
};

// What a ray or a sweep met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;    // valid until the collider goes
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
};

// The geometry of one collider, in its own object's space (before scale).
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh, Heightfield, Plane };  // Plane: y = centre.y, endless
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};   // box: full size; heightfield: cell size x, height scale y, cell size z
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule: full height including the caps
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* vertices = nullptr;  // mesh
    const std::vector<std::uint32_t>* indices = nullptr;
    const std::vector<float>* heights = nullptr;       // heightfield, row-major (z rows of x samples)
    int columns = 0;  // heightfield samples along x
    int rows = 0;     // heightfield samples along z
};

}  // namespace platform
