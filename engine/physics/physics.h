#pragma once
// Physics queries for scripts, against the colliders of the current world. Queries see the
// bodies as they are now: transforms that scripts changed since the last physics step are
// pushed first, so a ray cast right after moving a node meets it at its new place.
//
// Layer masks: bit i set = colliders on layer i are considered. A collider answers on its
// node's layer, except that the solid colliders of one Rigidbody all answer on the
// Rigidbody node's layer (they form one body).
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneNode;

struct RaycastHit {
    // The hit collider's node (not its Rigidbody's, which `rigidbody` gives).
    SceneNode* node = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

inline constexpr uint32_t kAllLayersMask = ~0u;

// The first collider on the ray within max_distance. A ray starting inside a shape does not
// hit that shape. Triggers are skipped unless hit_triggers.
std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                  float max_distance = std::numeric_limits<float>::infinity(),
                                  uint32_t layer_mask = kAllLayersMask, bool hit_triggers = false);
// Every body on the ray once (its nearest collider), nearest first.
std::vector<RaycastHit> raycast_all(glm::vec3 origin, glm::vec3 direction,
                                    float max_distance = std::numeric_limits<float>::infinity(),
                                    uint32_t layer_mask = kAllLayersMask,
                                    bool hit_triggers = false);
// Colliders whose shape touches the sphere.
std::vector<Collider*> overlap_sphere(glm::vec3 centre, float radius,
                                      uint32_t layer_mask = kAllLayersMask,
                                      bool include_triggers = true);

// Layer collision matrix, symmetric, all pairs collide by default. Applies to contacts and
// trigger overlaps, not to queries.
void set_layers_collide(int a, int b, bool collide);
bool layers_collide(int a, int b);

}  // namespace engine
