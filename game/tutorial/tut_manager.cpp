/*
 * Runs a level's hint launch: custom_start stores the camera node, then launch_hints reads it to
 * place one hint per tagged soldier and messages that soldier's reference to the hint.
 */
#include "game/tutorial/tut_manager.h"

#include "engine/camera/camera.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"

namespace game {

void tut_manager::custom_start() {
    engine::Camera* cam = engine::Camera::main();
    // With no main camera the tagged node is used instead; launch_hints checks for an empty
    // result.
    main_camera_obj = cam ? &cam->node() : tagged(tags::MainCamera);
    // The bound is inclusive: level 3 launches hints, level 4 does not.
    if (GameManager::level_no <= kLastHintLevel) launch_hints();
}

void tut_manager::launch_hints() {
    const engine::SceneNode* cam = main_camera_obj.get();
    if (!cam || enemy_hint_obj.empty()) return;
    const glm::vec3 from = cam->transform().position();
    for (engine::SceneNode* soldier : engine::world().find_all_with_tag(tags::enemy_soldier)) {
        // The quaternion takes w first, so this is no rotation.
        engine::SceneNode* hint = engine::instantiate(enemy_hint_obj, from, glm::quat(1, 0, 0, 0));
        if (hint) engine::world().send(hint, msg::get_enemy_obj, soldier->ref());
    }
}

// Deactivates the whole node after clearing the flag.
void tut_manager::stop_help() {
    should_show_help = false;
    node().set_active(false);
}

}  // namespace game

using game::tut_manager;
ENGINE_REGISTER(tut_manager, engine::NodeScript) {
    r.field("should_show_help", &tut_manager::should_show_help);
    r.field("main_camera_obj", &tut_manager::main_camera_obj);
    r.field("circle_tex", &tut_manager::circle_tex);
    r.field("circle_texR", &tut_manager::circle_texR);
    r.field("enemy_hint_obj", &tut_manager::enemy_hint_obj);
    r.method<&tut_manager::custom_start>("custom_start");
    r.method<&tut_manager::stop_help>("stop_help");
}
