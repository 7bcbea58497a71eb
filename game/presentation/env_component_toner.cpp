/*
 * Strips shadows and mesh colliders from the whole world once, at start; meshes and colliders
 * added later keep theirs.
 */
#include "game/presentation/env_component_toner.h"

#include "engine/core/world.h"
#include "engine/physics/components.h"
#include "engine/scene_render/mesh_renderer.h"

namespace game {

void env_component_toner::on_start() {
    engine::World& w = engine::world();
    for (engine::MeshRenderer* mesh : w.find_scripts<engine::MeshRenderer>()) {
        mesh->castShadows = false;
        mesh->receiveShadows = false;
        if (auto* collider = mesh->node().get_script<engine::MeshCollider>())
            w.destroy_script(collider);
    }
    // Catches colliders on nodes without a MeshRenderer. The destroyed check keeps those removed
    // in the loop above from being destroyed twice.
    for (engine::MeshCollider* collider : w.find_scripts<engine::MeshCollider>())
        if (!collider->destroyed()) w.destroy_script(collider);
}

}  // namespace game

using game::env_component_toner;
ENGINE_REGISTER(env_component_toner, engine::NodeScript) {}
