/*
 * Builds a small world for enemy tests and places soldiers in it from a JSON template. SetUp
 * installs the fixture's own preference store, the enemy templates, a fixed level number and a
 * player carrying the main camera. soldier() then edits a copy of the template, instantiates it
 * and runs one frame, so callers receive a controller that has already started.
 */
#include "tests/game/enemies/enemies_fixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "game/enemies/enemy_controller.h"
#include "game/golden/golden_effect_controller.h"
#include "game/level/GameManager.h"

namespace test {

void EnemiesTest::SetUp() {
    WorldTest::SetUp();
    engine::set_prefs(&store);
    engine::set_content_dir(QUELMORIA_TEST_DATA "/enemies");
    engine::clear_template_cache();
    game::GameManager::level_no = 12;
    player = world.create_node("Player");
    player->set_tag("Player");
    player->transform().set_position({0, 1.5, 0});
    camera = world.create_node("Main Camera", player);
    camera->set_tag("MainCamera");
    camera->add_script<engine::Camera>();
}

void EnemiesTest::TearDown() {
    engine::set_content_dir({});
    engine::clear_template_cache();
    // Detaches the store, which is a member of this fixture and would otherwise leave the engine
    // with a dangling pointer.
    engine::set_prefs(nullptr);
}

game::enemy_controller* EnemiesTest::soldier(const glm::vec3& at, bool paratrooper) {
    engine::LoadError error;
    const engine::ParsedScene* tmpl = engine::find_template("test_soldier", error);
    EXPECT_TRUE(tmpl) << error.message;
    // A copy, so that the position and the paratrooper flag set below do not leak into the
    // template that later calls look up.
    engine::ParsedScene placed = *tmpl;
    placed.nodes[0].position = at;
    // Relies on the controller being the first component of the template's first node. The flag
    // goes in before instantiation so that it is in place when the first frame runs.
    placed.nodes[0].components[0].fields["is_paratrooper"] = paratrooper;
    auto roots = engine::instantiate_scene(world, placed, nullptr, error);
    EXPECT_TRUE(roots) << error.message;
    frames(1);
    return roots ? roots->front()->get_script<game::enemy_controller>() : nullptr;
}

engine::SceneNode* EnemiesTest::bullet_body() {
    engine::SceneNode* b = world.create_node("Bullet body");
    b->set_tag("Bullet");
    b->add_script<SpawnProbe>();
    return b;
}

}  // namespace test

using test::ProjectileProbe;
using test::SpawnProbe;
ENGINE_REGISTER(ProjectileProbe, engine::NodeScript) {
    r.field("target", &ProjectileProbe::target);
}
ENGINE_REGISTER(SpawnProbe, engine::NodeScript) {
    r.method<&SpawnProbe::my_spawn_id>("my_spawn_id");
    r.method<&SpawnProbe::Active>("Active");
}
