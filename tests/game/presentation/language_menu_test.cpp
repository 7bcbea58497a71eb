// The real main menu with its language panel: choosing a language stores it, reloads the
// table and shows the main menu again with every marked label in the new language; Back
// keeps the language. A later scene holding its own manager keeps the first one.
#include <gmock/gmock.h>

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "game/presentation/Language_Changer_Manager.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

// Each test starts from the loaded main_menu scene with language 1 stored, so the first labels
// read are already translated, such as "JUGAR" for PLAY.
class LanguageMenuTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world.scenes().load_build_list();
        // Stored before the scene loads: the tests never choose language 1 themselves, yet expect
        // its texts from the start.
        engine::prefs().set_int("language_selected", 1);
        engine::prefs().set_int("UserConsent", 1);
        ASSERT_TRUE(world.scenes().load_now("main_menu"));
        frames(2);
    }
    // A failed ASSERT here leaves only this helper, not the calling test. The frames after the
    // press let its effects show before the caller checks them.
    void press(const std::string& path) {
        engine::SceneNode* n = world.find_path(path);
        ASSERT_NE(n, nullptr) << path;
        n->get_script<engine::Button>()->press();
        frames(2);
    }
    std::string text(const std::string& path) const {
        engine::SceneNode* n = world.find_path(path);
        return n ? n->get_script<engine::Text>()->text : "<none>";
    }
    // A missing node counts as inactive, so a check for false means something only once the same
    // path has been seen active.
    bool active(const std::string& path) const {
        engine::SceneNode* n = world.find_path(path);
        return n && n->active_in_hierarchy();
    }
};

TEST_F(LanguageMenuTest, ChoosingALanguageRelabelsTheMenu) {
    EXPECT_EQ(text("Canvas/Main menu/Play/Label"), "JUGAR");
    struct Step {
        const char* button;
        int stored;
        std::string play, settings;
    };
    // The steps share one world and their order matters: Back expects 2 and "JOUER" because the
    // step before it chose language 2.
    const Step steps[] = {
        {"Canvas/Languages/Language 5", 5, engine::shape_arabic("العب", false, true),
         engine::shape_arabic("الإعدادات", false, true)},
        {"Canvas/Languages/Language 2", 2, "JOUER", "RÉGLAGES"},
        {"Canvas/Languages/Back", 2, "JOUER", "RÉGLAGES"},
        {"Canvas/Languages/Language 0", 0, "PLAY", "SETTINGS"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        press("Canvas/Main menu/Language");
        ASSERT_TRUE(active("Canvas/Languages"));
        press(s.button);
        EXPECT_FALSE(active("Canvas/Languages"));
        EXPECT_TRUE(active("Canvas/Main menu"));
        EXPECT_EQ(engine::prefs().get_int("language_selected"), s.stored);
        EXPECT_EQ(text("Canvas/Main menu/Play/Label"), s.play);
        EXPECT_EQ(text("Canvas/Main menu/Settings/Label"), s.settings);
    }
}

TEST_F(LanguageMenuTest, EnteringTheLevelKeepsTheFirstManager) {
    auto* first = game::Language_Changer_Manager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world.scenes().load_now("1"));
    // Gives the new scene's own manager time to go before the managers are counted.
    frames(2);
    EXPECT_EQ(game::Language_Changer_Manager::Instance(), first);
    EXPECT_EQ(world.find_scripts<game::Language_Changer_Manager>().size(), 1u);
    // The surviving manager still holds the table of language 1.
    EXPECT_EQ(first->GetText("FIRE"), "DISPARAR");
}

}  // namespace
}  // namespace test
