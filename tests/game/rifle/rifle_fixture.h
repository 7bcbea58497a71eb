#pragma once
// A headless level for the rifle and aiming scripts: the preference store, the input and
// physics systems, and builders for the nodes those scripts look up by tag.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/core/world_fixture.h"

namespace engine {
class Camera;
}
namespace game {
class InGameGUI;
class array_start_pos;
}  // namespace game

namespace test {

// Answers the messages the rifle scripts send and notes each as "name" or "name arg".
class RifleRecorder : public engine::NodeScript {
    ENGINE_SCRIPT(RifleRecorder)
  public:
    static std::vector<std::string>& heard();

    void play_dont_waste_bullet() { heard().push_back("play_dont_waste_bullet"); }
    void play_you_spotted() { heard().push_back("play_you_spotted"); }
    void play_bottle_smash() { heard().push_back("play_bottle_smash"); }
    void start_shooting() { heard().push_back("start_shooting"); }
    void UpdateWind() { heard().push_back("UpdateWind"); }
    void damage(int v) { heard().push_back("damage " + std::to_string(v)); }
    void set_text(int v) { heard().push_back("set_text " + std::to_string(v)); }
    void bullet_hit_score(int v) { heard().push_back("bullet_hit_score " + std::to_string(v)); }
    void set_final_target(glm::vec3 p);
    void set_final_gb(engine::SceneNode* n) {
        heard().push_back("set_final_gb " + (n ? n->name() : std::string("null")));
    }
    void set_final_score(int v) { heard().push_back("set_final_score " + std::to_string(v)); }
    void set_bullet_active(int v) { heard().push_back("set_bullet_active " + std::to_string(v)); }
};

class RifleTest : public WorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Every message noted since the last call.
    std::vector<std::string> heard();
    // The environment (tag "env") with its level definition; a generous level by default.
    game::array_start_pos* environment(bool windy = false);
    // The level controller (tag "ingamegui") with its end state, in play.
    game::InGameGUI* level_controller();
    // The voice-line node (tag "interactive_sound"), noting what it is told.
    engine::SceneNode* voice();
    // The main camera at the origin looking along +z.
    engine::Camera* main_camera(float fov = 60);
    // Steps frames of exactly one physics step each.
    void steps(int n);

    engine::PrefStore& store = engine::prefs();
};

}  // namespace test
