#include "game/tutorial/check_shoot_tut.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"
#include "game/rifle/MouseLook.h"
#include "game/tutorial/ingame_tutorial.h"

namespace game {

namespace {
constexpr float kRayLength = 2000;
constexpr uint32_t kLayers = ~(1u << 8);  // layer 8 (the rifle's own) is not looked at
}  // namespace

void check_shoot_tut::on_start() {
    if (engine::SceneNode* player = tagged(tags::Player))
        mouse_look_script = player->get_script<MouseLook>();
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_ = gui->get_script<InGameGUI>();
}

// The chain asks for the crosshair on a board with its steady-aim panel: before that panel
// (behind the briefing, or while the first panels explain the HUD) holding the aim would
// freeze the view at the start and show two panels at once. The panel gets its reading time
// even when the crosshair rests on a board already.
bool check_shoot_tut::watching() {
    const InGameGUI* gui = gui_.get();
    if (gui && gui->Mode != 0) return false;
    const ingame_tutorial* tut = in_game_tut_script.get();
    if (!tut) return true;
    const engine::SceneNode* panel = tut->stablizer.get();
    if (!panel || !panel->active_self()) {
        steady_panel_since_ = -1;
        return false;
    }
    const double now = engine::game_time().time();
    if (steady_panel_since_ < 0) steady_panel_since_ = now;
    return now - steady_panel_since_ >= kReadSeconds;
}

void check_shoot_tut::on_update() {
    if (is_hitted) {
        // Left frozen, the aim would stay on this target for the rest of the level.
        const InGameGUI* gui = gui_.get();
        if (!released_ && gui && gui->bullet_remaining != bullets_when_held_) {
            released_ = true;
            if (MouseLook* look = mouse_look_script.get()) look->set_enabled(true);
        }
        return;
    }
    if (!watching()) return;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const glm::vec2 screen = engine::input().screen_size();
    const glm::vec2 mid{static_cast<float>(static_cast<int>(screen.x / 2)),
                        static_cast<float>(static_cast<int>(screen.y / 2))};
    const engine::Ray ray = cam->screen_point_to_ray(mid);
    const auto hit = engine::raycast(ray.origin, ray.direction, kRayLength, kLayers);
    if (!hit) return;
    const engine::SceneNode* node = hit->rigidbody ? &hit->rigidbody->node() : hit->node;
    if (!node || !node->compare_tag(tags::shooting_target)) return;
    is_hitted = true;
    if (const InGameGUI* gui = gui_.get()) bullets_when_held_ = gui->bullet_remaining;
    if (MouseLook* look = mouse_look_script.get()) look->set_enabled(false);
    if (ingame_tutorial* tut = in_game_tut_script.get()) tut->aim_tut();
}

}  // namespace game

using game::check_shoot_tut;
ENGINE_REGISTER(check_shoot_tut, engine::NodeScript) {
    r.field("is_hitted", &check_shoot_tut::is_hitted);
    r.field("mouse_look_script", &check_shoot_tut::mouse_look_script);
    r.field("in_game_tut_script", &check_shoot_tut::in_game_tut_script);
}
