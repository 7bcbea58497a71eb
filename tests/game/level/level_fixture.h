#pragma once
// A level scene built from tests/data/level, with an in-memory preference store and the
// process-wide values of the level scripts reset, plus small recorders for the scripts of
// other subsystems that the level talks to.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

// Stands in for the voice-line player: records every line it is asked for.
class LevelVoiceProbe : public engine::NodeScript {
    ENGINE_SCRIPT(LevelVoiceProbe)
  public:
    static std::vector<std::string>& lines();
    void play_kill_them_all() { lines().push_back("play_kill_them_all"); }
    void play_bottle_smash() { lines().push_back("play_bottle_smash"); }
    void play_mission_accomplished() { lines().push_back("play_mission_accomplished"); }
    void play_generic_mission_fail() { lines().push_back("play_generic_mission_fail"); }
    void mission_complete() { lines().push_back("mission_complete"); }
    void play_tick_at_final() { lines().push_back("play_tick_at_final"); }
};

// Stands in for a soldier: keeps the spawn slot it was given.
class LevelSoldierProbe : public engine::NodeScript {
    ENGINE_SCRIPT(LevelSoldierProbe)
  public:
    int spawn_id = -1;
    void my_spawn_id(int id) { spawn_id = id; }
};

class LevelTest : public WorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the level scene for `level` and runs its first frame (the briefing).
    void load_level(int level);
    // Loads the level and taps start.
    void start_level(int level = 1);
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    engine::SceneNode* node(const std::string& path) const { return world.find_path(path); }
    bool active(const std::string& path) const {
        auto* n = node(path);
        return n && n->active_in_hierarchy();
    }
    std::string text(const std::string& path) const;
    game::InGameGUI* gui() const;
    game::GameManager* end_state() const;
    std::vector<std::string>& voice() { return LevelVoiceProbe::lines(); }
    float time_scale() const { return world.time().time_scale(); }

    engine::PrefStore& store = engine::prefs();
};

}  // namespace test
