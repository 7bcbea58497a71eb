/*
 * Loads the test level and gives tests short ways to look into it. SetUp switches the content
 * directory before reading the build list and drops the game_data instance, so values from an
 * earlier test do not carry over. Tests call load_level to stop at the briefing, or start_level to
 * go on into play. The script getters search by tag on every call and so stay valid across a scene
 * reload. The registrations at the end make the probes reachable by message name.
 */
#include "tests/game/level/level_fixture.h"

#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/graphics.h"
#include "game/level/game_starter.h"
#include "game/level/level_success.h"
#include "game/level/loading_text.h"
#include "game/progress/game_data.h"

namespace test {

std::vector<std::string>& LevelVoiceProbe::lines() {
    static std::vector<std::string> l;
    return l;
}

void LevelTest::SetUp() {
    WorldTest::SetUp();
    engine::set_content_dir(QUELMORIA_TEST_DATA "/level");
    engine::clear_template_cache();
    world.scenes().load_build_list();
    game::game_data::set_Instance(nullptr);
    game::game_data::Instance()->gameMode = 0;
    voice().clear();
}

void LevelTest::TearDown() {
    engine::set_content_dir({});
    engine::clear_template_cache();
    game::game_data::set_Instance(nullptr);
}

// The level number is set before the load because the scene's scripts read it as they start. A
// failed assertion leaves just this helper, not the calling test.
void LevelTest::load_level(int level) {
    game::GameManager::level_no = level;
    ASSERT_TRUE(world.scenes().load_now("level"));
    frames(1);
}

void LevelTest::start_level(int level) {
    load_level(level);
    auto* starter = world.find_script<game::game_starter>();
    ASSERT_TRUE(starter);
    starter->start_the_game();
    frames(1);
}

// A missing node or text yields a marker string, so a comparison fails with the path in its
// message instead of crashing.
std::string LevelTest::text(const std::string& path) const {
    auto* n = node(path);
    if (!n) return "<no node " + path + ">";
    if (auto* t = n->get_script<engine::Text>()) return t->text;
    if (auto* t = n->get_script<engine::WorldText>()) return t->text;
    return "<no text on " + path + ">";
}

game::InGameGUI* LevelTest::gui() const {
    auto* n = world.find_with_tag("ingamegui");
    return n ? n->get_script<game::InGameGUI>() : nullptr;
}

game::GameManager* LevelTest::end_state() const {
    auto* n = world.find_with_tag("ingamegui");
    return n ? n->get_script<game::GameManager>() : nullptr;
}

}  // namespace test

using test::LevelSoldierProbe;
using test::LevelVoiceProbe;

ENGINE_REGISTER(LevelVoiceProbe, engine::NodeScript) {
    r.method<&LevelVoiceProbe::play_kill_them_all>("play_kill_them_all");
    r.method<&LevelVoiceProbe::play_bottle_smash>("play_bottle_smash");
    r.method<&LevelVoiceProbe::play_mission_accomplished>("play_mission_accomplished");
    r.method<&LevelVoiceProbe::play_generic_mission_fail>("play_generic_mission_fail");
    r.method<&LevelVoiceProbe::mission_complete>("mission_complete");
    r.method<&LevelVoiceProbe::play_tick_at_final>("play_tick_at_final");
}

ENGINE_REGISTER(LevelSoldierProbe, engine::NodeScript) {
    r.method<&LevelSoldierProbe::my_spawn_id>("my_spawn_id");
}
