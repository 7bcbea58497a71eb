/*
 * Builds a small menu scene from JSON text and gives the shop tests short helpers to find nodes,
 * press buttons and read results. SetUp drops state left by earlier tests, build() then creates
 * the scene in the inherited world, and the other helpers work on that scene, so build() has to
 * come first. press() and open() run a frame after acting, so a test can check the effects at
 * once. Two probe scripts placed in the scene count clicks and record load requests.
 */
#include "tests/game/progress/shop_fixture.h"

#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "game/progress/game_data.h"

namespace test {

void ShopTest::SetUp() {
    WorldTest::SetUp();
    engine::set_content_dir({});
    engine::clear_template_cache();
    // With the old object dropped, the Instance() call below has to supply another, so no levels
    // or mode carry over.
    game::game_data::set_Instance(nullptr);
    game::game_data::Instance()->gameMode = 0;
}

void ShopTest::TearDown() {
    engine::clear_template_cache();
    game::game_data::set_Instance(nullptr);
}

void ShopTest::build(const std::string& extra) {
    // Fields refer to nodes by id, while the lookup helpers use names: the node with id "shop" is
    // found as "Weapon_Selection". `extra` gets its leading comma only when it is not empty,
    // because JSON allows no trailing comma.
    const std::string text = R"({"format": 1, "nodes": [
      {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "ShopClickProbe"}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}]},
      {"id": "main_panel", "parent": "canvas", "name": "Main menu"},
      {"id": "level_panel", "parent": "canvas", "name": "Levels", "active": false},
      {"id": "header", "parent": "canvas", "name": "Header"},
      {"template": "menu_weapon_shop", "parent": "canvas", "id": "shop", "name": "Weapon_Selection", "active": false,
       "fields": {"weapon_selection": {"main_menu_panel": "main_panel", "level_sel_panel": "level_panel", "loading_panel": "loading"}}},
      {"template": "menu_item_store", "parent": "canvas", "id": "store", "name": "Item store", "active": false,
       "fields": {"store_selection": {"weapon_sel_panel": "shop", "nec_panel": "packs", "loading_panel": "loading", "header_panel": "header"}}},
      {"template": "menu_coin_packs", "parent": "canvas", "id": "packs", "name": "Coin packs", "active": false},
      {"id": "loading", "parent": "canvas", "name": "Loading", "active": false, "components": [{"type": "ShopLoadingProbe"}]})" +
                             (extra.empty() ? "" : ",\n" + extra) + "]}";
    engine::LoadError error;
    auto parsed = engine::parse_scene_text(text, "menu.json", error);
    ASSERT_TRUE(parsed) << error.message;
    ASSERT_TRUE(engine::instantiate_scene(world, *parsed, nullptr, error)) << error.message;
    frames(1);
}

engine::SceneNode* ShopTest::node(const std::string& path) const {
    return world.find_path("Canvas/" + path);
}

// A missing node also counts as not shown, so a false result does not prove that the path exists.
bool ShopTest::shown(const std::string& path) const {
    auto* n = node(path);
    return n && n->active_in_hierarchy();
}

// Failures come back as marker strings, so a failed comparison prints the path at fault.
std::string ShopTest::text(const std::string& path) const {
    auto* n = node(path);
    if (!n) return "<no node " + path + ">";
    auto* t = n->get_script<engine::Text>();
    return t ? t->text : "<no text on " + path + ">";
}

void ShopTest::press(const std::string& path) {
    auto* n = node(path);
    ASSERT_TRUE(n) << path;
    auto* b = n->get_script<engine::Button>();
    ASSERT_TRUE(b) << path;
    // The button is pressed directly, not through input, so visibility has to be checked here.
    ASSERT_TRUE(n->active_in_hierarchy()) << path << " is hidden";
    b->press();
    frames(1);
}

void ShopTest::open(const std::string& path) {
    node(path)->set_active(true);
    frames(1);
}

int ShopTest::clicks() const {
    return world.find_script<ShopClickProbe>()->clicks;
}

// The reference points into the probe, so it must not be kept once the scene is destroyed.
std::vector<std::string>& ShopTest::loads() const {
    return world.find_script<ShopLoadingProbe>()->requests;
}

bool ShopTest::logged(const std::string& line) const {
    for (const auto& l : engine::log_lines())
        if (l.text == line) return true;
    return false;
}

}  // namespace test

using test::ShopClickProbe;
using test::ShopLoadingProbe;
// Registration is what lets the scene text create the probe by its type name.
ENGINE_REGISTER(ShopClickProbe, engine::NodeScript) {
    r.field("clicks", &ShopClickProbe::clicks);
    r.method<&ShopClickProbe::Click>("Click");
}
ENGINE_REGISTER(ShopLoadingProbe, engine::NodeScript) {
    r.method<&ShopLoadingProbe::start_loading>("start_loading");
    r.method<&ShopLoadingProbe::start_loading_loaded>("start_loading_loaded");
}
