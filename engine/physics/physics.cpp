/*
 * Forwards each free function to the PhysicsSystem of the current World. The ray casts and the
 * sphere overlap bring that system's bodies up to date first, while the layer calls go straight on
 * to the backend.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_system.h"

namespace engine {

std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                  uint32_t layer_mask, bool hit_triggers) {
    return physics_system().raycast(origin, direction, max_distance, layer_mask, hit_triggers);
}

std::vector<RaycastHit> raycast_all(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                    uint32_t layer_mask, bool hit_triggers) {
    return physics_system().raycast_all(origin, direction, max_distance, layer_mask, hit_triggers);
}

std::vector<Collider*> overlap_sphere(glm::vec3 centre, float radius, uint32_t layer_mask,
                                      bool include_triggers) {
    return physics_system().overlap_sphere(centre, radius, layer_mask, include_triggers);
}

// Acts on the system of whichever World is current at the time of the call.
void set_layers_collide(int a, int b, bool collide) {
    physics_system().set_layers_collide(a, b, collide);
}

bool layers_collide(int a, int b) {
    return physics_system().layers_collide(a, b);
}

}  // namespace engine
