/*
 * Turns touches and keys into calls on the launcher of the current weapon, and keeps the fire
 * control, the weapon model and the crosshair in step with it. on_start gathers the widgets, most
 * of which may be absent, and selects weapon 1. on_update then redraws the fire control, tests
 * what lies under the screen centre and reads the input. CurrentWeapon indexes weapon_models,
 * WeaponLists and change_btn_texs alike, so the three lists must share one order. Firing is
 * requested on every frame of a press; WeaponLauncher::Shoot decides whether a shot is due.
 */
#include "game/rifle/WeaponController.h"

#include <string>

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
// switch_weapon cycles through this many slots whatever the list sizes are; the index checks below
// make a missing slot do nothing.
constexpr int kWeapons = 2;
constexpr float kEmptyFade = 0.4f;  // share of its strength the fire control keeps when empty
}  // namespace

namespace {
// The walk starts at the node itself, so a node counts as being under itself.
bool is_under(const engine::SceneNode& node, const engine::SceneNode* ancestor) {
    for (const engine::SceneNode* n = &node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

// The parent test uses the camera's root, so weapons already placed anywhere in the player's rig
// keep their parent.
void WeaponController::on_start() {
    // A level's environment hands the weapons over: they ride with the player's view.
    if (engine::SceneNode* cam = tagged(tags::MainCamera))
        if (!is_under(node(), cam->root())) node().set_parent(cam, false);
    if (engine::SceneNode* btn = engine::world().find_name("fire_btn"))
        fire_btn = btn->get_script<engine::Image>();
    if (engine::Image* btn = fire_btn.get()) {
        // Saved before any fading. show_fire_state works from this copy each time, so alpha 1
        // fades to 0.4 and stays there instead of shrinking every frame.
        fire_colour_ = btn->color;
        if (engine::SceneNode* n = btn->node().find_descendant("Label"))
            launch_label_ = n->get_script<engine::Text>();
        if (engine::SceneNode* n = btn->node().find_descendant("Rockets"))
            rockets_text_ = n->get_script<engine::Text>();
        if (engine::SceneNode* n = btn->node().find_descendant("No rockets")) no_rockets_label_ = n;
    }
    // A reference set in the scene wins; the search by name is only the fallback.
    if (!change_weapon)
        if (engine::SceneNode* sw = engine::world().find_name("change_weapon"))
            change_weapon = sw->get_script<engine::Image>();
    if (engine::Image* sw = change_weapon.get())
        if (auto* button = sw->node().get_script<engine::Button>()) {
            // Button and listener id are kept because the listener captures this and has to be
            // removed in on_destroy.
            switch_button_ = button;
            switch_listener_ = button->add_listener([this] { switch_pressed(); });
        }
    // Overrides any value from the scene. The loop then visits each model, so exactly the chosen
    // one is left showing.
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

void WeaponController::on_destroy() {
    // The button may outlive this controller, and a tap would then call into a destroyed object.
    if (engine::Button* button = switch_button_.get()) button->remove_listener(switch_listener_);
}

void WeaponController::switch_pressed() {
    // The tap arrives from the button, outside on_update, so the checks made there are repeated.
    // The enabled test is needed because the listener stays attached while the controller is
    // disabled.
    const InGameGUI* gui = gui_script.get();
    if (is_active_and_enabled() && gui && gui->Mode == 0 && gui->can_fire) switch_weapon();
}

// An empty rocket launcher says so on the fire control, so a press that does nothing is not a
// mystery; a full one counts its rockets there.
void WeaponController::show_fire_state() {
    // Stays null for a bad index, an empty slot or a node with no launcher; the control then looks
    // like that of a weapon without rockets.
    const WeaponLauncher* launcher = nullptr;
    if (CurrentWeapon >= 0 && CurrentWeapon < static_cast<int>(WeaponLists.size()))
        if (const engine::SceneNode* n = WeaponLists[static_cast<size_t>(CurrentWeapon)].get())
            launcher = n->get_script<WeaponLauncher>();
    const bool rockets = launcher && launcher->is_rocket_launcher;
    const bool empty = rockets && launcher->rockets_remaining < 1;
    // The label should be active exactly when not empty, so equality here means its state is out
    // of date. Widgets are written only on a change.
    if (engine::Text* label = launch_label_.get(); label && label->node().active_self() == empty)
        label->node().set_active(!empty);
    set_active(no_rockets_label_, empty);
    if (engine::Text* count = rockets_text_.get()) {
        if (count->node().active_self() != (rockets && !empty))
            count->node().set_active(rockets && !empty);
        if (rockets && !empty) {
            const std::string shown = std::to_string(launcher->rockets_remaining);
            if (count->text != shown) count->text = shown;
        }
    }
    if (engine::Image* btn = fire_btn.get()) {
        glm::vec4 colour = fire_colour_;
        if (empty) colour.w *= kEmptyFade;
        if (btn->color != colour) btn->color = colour;
    }
}

void WeaponController::on_update() {
    // Runs ahead of the mode check, so the control stays correct while play is halted.
    show_fire_state();
    InGameGUI* gui = gui_script.get();
    if (!gui || gui->Mode != 0 || !gui->can_fire) return;
    if (CurrentWeapon == 1) {
        // Starting from false clears the red crosshair when the ray hits nothing. The tag must sit
        // on the hit node itself; its parents are not searched.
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
    // play_anim holds back touch firing only; the F key below does not look at it.
    if (in.touch_count() > 0 && !play_anim)
        if (const engine::Image* btn = fire_btn.get())
            if (const auto* rect = btn->node().get_script<engine::Rect>())
                for (const engine::Touch& t : in.touches())
                    if (rect->contains_screen_point(t.position)) LaunchWeapon();
    // F repeats while held and the launcher sets the pace; G acts once per press.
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
    // The old model is hidden before the index moves on, since show_model needs the old index. The
    // index runs 0, 1, 0.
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
    // The cast picks the overload without arguments, which fires the current weapon; the bare name
    // would be ambiguous.
    r.method<static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon)>(
        "LaunchWeapon");
    r.method<&WeaponController::finish_delay>("finish_delay");
}
