/*
 * Picks one index k at scene start and uses it for both the sky list and the colour list, so sky,
 * ambient light, fog and sun colour match. start_effects_type decides whether k comes from the
 * level's list entry or from a random draw. An index outside a list leaves the matching render
 * setting as the scene had it.
 */
#include "game/presentation/env_start_meta.h"

#include "engine/core/world.h"
#include "engine/fx/effects_random.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/level/array_start_pos.h"

namespace game {

namespace {
// The look is decoration: its draws come from the effects' stream so that changing a sky
// list never shifts the game's own random sequence.
engine::Random& look_random() {
    return engine::fx::effects_random();
}

template <class T>
const T* at(const std::vector<T>& list, int i) {
    // The sign test comes before the cast to size_t. For a list of three, indices 0 to 2 give an
    // element, while -1 and 3 give null, which callers take as "change nothing".
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void env_start_meta::on_start() {
    const int L = GameManager::level_no;
    const int skies = static_cast<int>(skyboxes.size());
    int k = skies > 0 ? look_random().range_int(0, skies - 1) : 0;
    const int* listed = at(public_seq_array, L);
    switch (start_effects_type) {
        case 2:
            // An entry of -1 means the level has no fixed look, so the random k stays. This type
            // returns early and so skips both the sun colour and the should_not_fog override.
            if (listed && *listed != -1) k = *listed;
            apply_sky(k);
            set_fog(k);
            return;
        case 1:
            // With random_after_no at 10, level 10 still follows the list and level 11 keeps the
            // random k.
            if (L <= random_after_no && listed) k = *listed;
            apply_sky(k);
            if (engine::SceneNode* sun = dir_light.get())
                if (auto* light = sun->get_script<engine::Light>())
                    if (const glm::vec4* c = at(ambient_color, k)) light->color = *c;
            break;
        case 0:
            apply_sky(k);
            break;
        default:
            return;
    }
    if (fog_value != 0) return;
    set_fog(k);
    // Must follow set_fog, which has just drawn a random density: a level marked should_not_fog
    // gets the lower bound in its place, so its fog is thin rather than off.
    if (engine::SceneNode* env = tagged(tags::env))
        if (auto* level = env->get_script<array_start_pos>())
            if (level->should_not_fog)
                if (auto* rs = engine::RenderSettings::current()) rs->fogDensity = fog_intial_value;
}

void env_start_meta::apply_sky(int k) {
    auto* rs = engine::RenderSettings::current();
    if (!rs) return;
    if (const glm::vec4* sky = at(skyboxes, k))
        if (sky->w > 0) rs->skyTint = *sky;
    if (const glm::vec4* c = at(ambient_color, k)) rs->ambientLight = *c;
}

void env_start_meta::set_fog(int k) {
    if (fog_value != 0) return;
    auto* rs = engine::RenderSettings::current();
    if (!rs) return;
    if (const glm::vec4* c = at(ambient_color, k)) rs->fogColor = *c;
    fog_settings();
}

void env_start_meta::fog_settings() {
    // Tested here as well as in set_fog, because this method is also registered and can be called
    // by name. A nonzero fog_value leaves the scene's own fog untouched.
    if (fog_value != 0) return;
    auto* rs = engine::RenderSettings::current();
    if (!rs) return;
    rs->fog = true;
    rs->fogDensity = look_random().range_float(fog_intial_value, fog_final_value);
}

}  // namespace game

using game::env_start_meta;
ENGINE_REGISTER(env_start_meta, engine::NodeScript) {
    r.field("skyboxes", &env_start_meta::skyboxes);
    r.field("ambient_color", &env_start_meta::ambient_color);
    r.field("public_seq_array", &env_start_meta::public_seq_array);
    r.field("seq_array", &env_start_meta::seq_array);
    r.field("random_after_no", &env_start_meta::random_after_no);
    r.field("start_effects_type", &env_start_meta::start_effects_type);
    r.field("fog_intial_value", &env_start_meta::fog_intial_value);
    r.field("fog_final_value", &env_start_meta::fog_final_value);
    r.field("fog_value", &env_start_meta::fog_value);
    r.field("dir_light", &env_start_meta::dir_light);
    r.method<&env_start_meta::fog_settings>("fog_settings");
}
