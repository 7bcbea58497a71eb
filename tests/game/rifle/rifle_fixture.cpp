/*
 * Sets up and takes down the small world in which the rifle and wind tests run, and builds the
 * tagged nodes they need. SetUp resets state that lives outside the world, such as the random
 * seed, the level number, the content folder and the message list, so that a test does not depend
 * on the one before. Recorder nodes stand in for the receivers of messages and write to one shared
 * list. A test builds its nodes, steps the world and then reads that list, which empties it.
 */
#include "tests/game/rifle/rifle_fixture.h"

#include <cstdio>

#include "engine/camera/camera.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "game/core/names.h"
#include "game/golden/guided_golden_shot.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/progress/game_data.h"
#include "game/rifle/Gun.h"
#include "game/rifle/MouseLook.h"

namespace test {

namespace {
// Holds the content folder from SetUp until TearDown puts it back.
std::filesystem::path saved_content;
}

// One list serves all recorders, so messages to different nodes are kept in the order they were
// sent.
std::vector<std::string>& RifleRecorder::heard() {
    static std::vector<std::string> h;
    return h;
}

// Rounds to two decimals, so a test can compare text without float noise.
void RifleRecorder::set_final_target(glm::vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "set_final_target %.2f %.2f %.2f", p.x, p.y, p.z);
    heard().push_back(buf);
}

void RifleTest::SetUp() {
    WorldTest::SetUp();
    game::game_data::set_Instance(nullptr);
    engine::internals(world).add_system(&engine::input());
    engine::internals(world).add_system(&engine::physics_system(world));
    // A fixed seed makes the wind and other random draws the same on each run.
    engine::random().seed(7);
    saved_content = engine::content_dir();
    engine::set_content_dir(std::filesystem::path(QUELMORIA_TEST_DATA) / "rifle");
    // Templates loaded from the previous folder must not be reused, so the cache is emptied after
    // each change of folder, here and in TearDown.
    engine::clear_template_cache();
    // A level past the first three, on which the wind is held calm.
    game::GameManager::level_no = 5;
    RifleRecorder::heard().clear();
}

void RifleTest::TearDown() {
    engine::set_content_dir(saved_content);
    engine::clear_template_cache();
}

// Reading also empties the list, so a second call returns just what came in between.
std::vector<std::string> RifleTest::heard() {
    auto h = RifleRecorder::heard();
    RifleRecorder::heard().clear();
    return h;
}

game::array_start_pos* RifleTest::environment(bool windy) {
    auto* env = world.create_node("Environment");
    env->set_tag(game::tags::env);
    auto* def = env->add_script<game::array_start_pos>();
    def->require_score = 1000;
    def->total_bullets = 1000;  // never short of bullets for the score
    def->total_time = 600;
    def->more_than_value = 100;
    def->is_wind = windy;
    return def;
}

game::InGameGUI* RifleTest::level_controller() {
    auto* gui = world.create_node("GameGUI");
    gui->set_tag(game::tags::ingamegui);
    gui->add_script<game::GameManager>();
    return gui->add_script<game::InGameGUI>();
}

engine::SceneNode* RifleTest::voice() {
    auto* v = world.create_node("Voice");
    v->set_tag(game::tags::interactive_sound);
    v->add_script<RifleRecorder>();
    return v;
}

engine::Camera* RifleTest::main_camera(float fov) {
    auto* n = world.create_node("Main Camera");
    n->set_tag(game::tags::MainCamera);
    auto* cam = n->add_script<engine::Camera>();
    cam->fieldOfView = fov;
    return cam;
}

void RifleTest::steps(int n) {
    // Game time and the physics clock take the same additions, so each frame runs one step.
    for (int i = 0; i < n; ++i) world.step_frame(engine::Time::kFixedStep);
}

}  // namespace test

using test::RifleRecorder;
// Messages are sent by name, so a new recorder method needs a line here as well as its
// declaration.
ENGINE_REGISTER(RifleRecorder, engine::NodeScript) {
    r.method<&RifleRecorder::play_dont_waste_bullet>("play_dont_waste_bullet");
    r.method<&RifleRecorder::play_you_spotted>("play_you_spotted");
    r.method<&RifleRecorder::play_bottle_smash>("play_bottle_smash");
    r.method<&RifleRecorder::start_shooting>("start_shooting");
    r.method<&RifleRecorder::UpdateWind>("UpdateWind");
    r.method<&RifleRecorder::damage>("damage");
    r.method<&RifleRecorder::set_text>("set_text");
    r.method<&RifleRecorder::bullet_hit_score>("bullet_hit_score");
    r.method<&RifleRecorder::set_final_target>("set_final_target");
    r.method<&RifleRecorder::set_final_gb>("set_final_gb");
    r.method<&RifleRecorder::set_final_score>("set_final_score");
    r.method<&RifleRecorder::set_bullet_active>("set_bullet_active");
}
