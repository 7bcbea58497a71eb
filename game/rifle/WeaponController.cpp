#include "game/rifle/WeaponController.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/rect.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"
#include "game/rifle/WeaponLauncher.h"

namespace game {

namespace {
constexpr float kAimReach = 1500;
constexpr int kWeapons = 2;
}  // namespace

namespace {
bool is_under(const engine::SceneNode& node, const engine::SceneNode* ancestor) {
    for (const engine::SceneNode* n = &node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

void WeaponController::on_start() {
    // A level's environment hands the weapons over: they ride with the player's view.
    if (engine::SceneNode* cam = tagged(tags::MainCamera))
        if (!is_under(node(), cam->root())) node().set_parent(cam, false);
    if (engine::SceneNode* btn = engine::world().find_name("fire_btn"))
        fire_btn = btn->get_script<engine::Image>();
    CurrentWeapon = 1;
    for (int i = 0; i < static_cast<int>(weapon_models.size()); ++i)
        show_model(i, i == CurrentWeapon);
    play_anim = false;
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) {
        gui_script = gui->get_script<InGameGUI>();
        if (InGameGUI* g = gui_script.get(); g && CurrentWeapon == 1)
            g->should_show_crosshair = true;
    }
    delay_in_start = true;
    const glm::vec2 screen = engine::input().screen_size();
    screen_width_mid = screen.x / 2;
    screen_height_mid = screen.y / 2;
    raycasting_screen_vector = {screen_width_mid, screen_height_mid, 0};
}

void WeaponController::on_update() {
    InGameGUI* gui = gui_script.get();
    if (!gui || gui->Mode != 0 || !gui->can_fire) return;
    if (CurrentWeapon == 1) {
        bool enemy = false;
        if (const engine::Camera* cam = engine::Camera::main()) {
            const engine::Ray ray = cam->screen_point_to_ray({screen_width_mid, screen_height_mid});
            if (auto hit = engine::raycast(ray.origin, ray.direction, kAimReach))
                enemy = hit->node->compare_tag(tags::Enemy) ||
                        hit->node->compare_tag(tags::enemy_soldier);
        }
        gui->red_cross_hair = enemy;
    }
    const engine::Input& in = engine::input();
    if (in.touch_count() > 0 && !play_anim)
        if (const engine::Image* btn = fire_btn.get())
            if (const auto* rect = btn->node().get_script<engine::Rect>())
                for (const engine::Touch& t : in.touches())
                    if (rect->contains_screen_point(t.position)) LaunchWeapon();
    if (in.key("F")) LaunchWeapon();
    if (in.key_down("G")) switch_weapon();
}

void WeaponController::LaunchWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return;
    if (engine::SceneNode* n = WeaponLists[static_cast<size_t>(index)].get())
        if (WeaponLauncher* launcher = n->get_script<WeaponLauncher>()) launcher->Shoot();
}

void WeaponController::show_model(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(weapon_models.size())) return;
    if (engine::SceneNode* m = weapon_models[static_cast<size_t>(index)].get())
        m->set_active(shown);
}

void WeaponController::switch_weapon() {
    show_model(CurrentWeapon, false);
    CurrentWeapon = CurrentWeapon + 1 >= kWeapons ? 0 : CurrentWeapon + 1;
    show_model(CurrentWeapon, true);
    if (CurrentWeapon < static_cast<int>(change_btn_texs.size()) &&
        change_btn_texs[static_cast<size_t>(CurrentWeapon)])
        if (engine::Image* img = change_weapon.get())
            img->picture = change_btn_texs[static_cast<size_t>(CurrentWeapon)];
    if (InGameGUI* g = gui_script.get()) g->should_show_crosshair = CurrentWeapon == 1;
}

}  // namespace game

using game::WeaponController;
ENGINE_REGISTER(WeaponController, engine::NodeScript) {
    r.field("weapon_models", &WeaponController::weapon_models);
    r.field("WeaponLists", &WeaponController::WeaponLists);
    r.field("CurrentWeapon", &WeaponController::CurrentWeapon);
    r.field("fire_btn", &WeaponController::fire_btn);
    r.field("change_weapon", &WeaponController::change_weapon);
    r.field("change_btn_texs", &WeaponController::change_btn_texs);
    r.field("gui_script", &WeaponController::gui_script);
    r.field("delay_in_start", &WeaponController::delay_in_start);
    r.field("play_anim", &WeaponController::play_anim);
    r.field("screen_width_mid", &WeaponController::screen_width_mid);
    r.field("screen_height_mid", &WeaponController::screen_height_mid);
    r.field("raycasting_screen_vector", &WeaponController::raycasting_screen_vector);
    r.method<static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon)>(
        "LaunchWeapon");
    r.method<&WeaponController::finish_delay>("finish_delay");
}
