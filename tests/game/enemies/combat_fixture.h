#pragma once
// A headless level for the enemy-fire, player-health and support-item scripts: the rifle
// fixture's systems, small projectile templates, and a recorder for what those scripts send.
#include <string>
#include <vector>

#include "tests/game/rifle/rifle_fixture.h"

namespace test {

// Answers the combat messages and notes each as "name" or "name arg", with the game time.
class CombatRecorder : public engine::NodeScript {
    ENGINE_SCRIPT(CombatRecorder)
  public:
    struct Heard {
        std::string what;
        double time;
    };
    static std::vector<Heard>& log();

    void make_damage(float d);
    void die_with_air_strike() { note("die_with_air_strike " + node().name()); }
    void damage(int d) { note("damage " + std::to_string(d) + " " + node().name()); }
    void explode(glm::vec3) { note("explode " + node().name()); }
    void play_request_air_support() { note("play_request_air_support"); }
    void play_under_heavy_fire() { note("play_under_heavy_fire"); }

  private:
    void note(std::string what);
};

class CombatTest : public RifleTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Every message noted since the last call, without times.
    std::vector<std::string> said();
    // The player rig at `at` (tag "Player") with a solid body, noting the hits it is sent.
    engine::SceneNode* recording_player(glm::vec3 at = glm::vec3(0), bool body = true);
    engine::SceneNode* tagged_recorder(const std::string& name, const char* tag);
    // Steps frames of 0.02 s until `seconds` of game time have passed.
    void play(double seconds) { steps(static_cast<int>(seconds / 0.02 + 0.5)); }
    int count_named(const std::string& name) const;
    // The rocket allowance of this process, as the spawner keeps it.
    static void set_rocket_allowance(int n);
};

}  // namespace test
