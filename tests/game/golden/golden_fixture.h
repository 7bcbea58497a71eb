#pragma once
// A level in miniature for the golden bullet: the nodes its scripts look up by tag, each with
// a recorder for the messages the cinematic sends, and the bullet template of
// tests/data/golden.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/scene_file.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

// Records the golden bullet's messages to level nodes, with the game time they came at.
class GoldenRecorder : public engine::NodeScript {
    ENGINE_SCRIPT(GoldenRecorder)
  public:
    struct Entry {
        std::string what;
        double time;
    };
    static std::vector<Entry>& log();
    static std::vector<std::string> names();
    static const Entry* find(const std::string& what);

    void bullet_hit_score(int points) { note("bullet_hit_score " + std::to_string(points)); }
    void check_again_remaining_targets() { note("check_again_remaining_targets"); }
    void play_golden_shot() { note("play_golden_shot"); }
    void zoom_pressed() { note("zoom_pressed"); }
    void shoot_pressed() { note("shoot_pressed"); }

  private:
    void note(const std::string& what);
};

class GoldenTest : public WorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The level's tagged nodes; each carries a recorder.
    engine::SceneNode* tagged(const std::string& name, const std::string& tag,
                              const glm::vec3& position = glm::vec3(0));
    // What the rifle does for a hit worth 10 or more: clone the bullet, then the three messages.
    engine::SceneNode* launch(const glm::vec3& from, const glm::vec3& hit_point,
                              engine::SceneNode* target, int score);

    engine::PrefStore& store = engine::prefs();
};

}  // namespace test
