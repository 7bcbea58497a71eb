/*
 * Loads small scenes from the test data and lets tests inspect them by node path. SetUp() switches
 * the content directory before it clears the template cache and loads the build list, so that
 * nothing cached from other content is used; TearDown() undoes the switch. A test sets its
 * preferences first, calls load(), then looks at nodes and texts.
 */
#pragma once
// A World on the small boot and menu scenes of tests/data/progress, with the process-wide
// values of the menus reset.
#include <string>

#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/level/GameManager.h"
#include "game/progress/GameManager1.h"
#include "game/progress/game_data.h"
#include "game/progress/main_menu_1.h"
#include "game/progress/preloadingscene.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

class ProgressTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::set_content_dir(QUELMORIA_TEST_DATA "/progress");
        engine::clear_template_cache();
        world.scenes().load_build_list();
        game::game_data::set_Instance(nullptr);
        game::preloadingscene::ignore_country = false;
        game::main_menu_1::mission_no = 0;
        game::GameManager1::isMusicMute = false;
        game::GameManager1::isSoundMute = false;
        game::GameManager1::make_weapon_selection = false;
        game::GameManager::level_no = 0;
    }
    void TearDown() override {
        engine::set_content_dir({});
        engine::clear_template_cache();
        game::game_data::set_Instance(nullptr);
    }
    // The extra frame lets the scene's scripts run before the test looks. A failed assertion
    // leaves this helper but not the calling test.
    void load(const std::string& scene) {
        ASSERT_TRUE(world.scenes().load_now(scene));
        frames(1);
    }
    engine::SceneNode* node(const std::string& path) const { return world.find_path(path); }
    bool active(const std::string& path) const {
        auto* n = node(path);
        return n && n->active_in_hierarchy();
    }
    // A missing node or text yields a marker with the path, so a failed comparison says what was
    // not found.
    std::string text(const std::string& path) const {
        auto* n = node(path);
        auto* t = n ? n->get_script<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Bound once at construction, so it keeps naming the original store even while a test has
    // installed another.
    engine::PrefStore& store = engine::prefs();
};

}  // namespace test
