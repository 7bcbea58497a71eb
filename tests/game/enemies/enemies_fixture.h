#pragma once
// A headless level for the enemy scripts: an in-memory preference store, templates from
// tests/data/enemies, the player and a main camera, and probes for the projectiles and wave
// soldiers those scripts clone.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "tests/engine/core/world_fixture.h"

namespace game {
class enemy_controller;
}

namespace test {

// Stands in for the enemy bullet's mover: the shooter sets `target`.
class ProjectileProbe : public engine::NodeScript {
    ENGINE_SCRIPT(ProjectileProbe)
  public:
    glm::vec3 target{0};
};

// Stands in for a wave soldier; also answers "Active" when it plays a bullet body.
class SpawnProbe : public engine::NodeScript {
    ENGINE_SCRIPT(SpawnProbe)
  public:
    int spawn_id = -1;
    int actives = 0;
    void my_spawn_id(int id) { spawn_id = id; }
    void Active() { ++actives; }
};

class EnemiesTest : public WorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A soldier from the test template at `at`, past its first frame.
    game::enemy_controller* soldier(const glm::vec3& at = {0, 0, 20}, bool paratrooper = false);
    // A node tagged "Bullet" with a SpawnProbe to hear "Active".
    engine::SceneNode* bullet_body();
    std::vector<engine::SceneNode*> tagged(const std::string& tag) const {
        return world.find_all_with_tag(tag);
    }

    engine::PrefStore store;
    engine::SceneNode* player = nullptr;
    engine::SceneNode* camera = nullptr;
};

}  // namespace test
