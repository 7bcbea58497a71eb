/*
 * Subtracts damage from a node's health, with a random hit sound unless sound is muted, and
 * replaces the node by its effect once the health runs out.
 */
#include "game/rifle/damage_receiver.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "game/progress/GameManager1.h"

namespace game {

// A receiver already at negative health is a wreck on its way out: it takes nothing more.
void damage_receiver::damage_is(float amount) {
    if (health < 0) return;
    // The empty check guards the draw below, which excludes its upper bound: three sounds give an
    // index of 0 to 2, and an empty list has no valid index.
    if (!HitSounds.empty() && !GameManager1::isSoundMute)
        if (auto* audio = node().get_script<engine::AudioSource>())
            audio->play_one_shot(HitSounds[static_cast<size_t>(
                engine::random().range_int_exclusive(0, static_cast<int>(HitSounds.size())))]);
    health -= amount;
    // Less than one whole point counts as none: a hit of 99.5 on 100 leaves 0.5 and still destroys
    // the node.
    if (health >= 1) return;
    if (Effect) {
        engine::SceneNode* parent = engine::world().find_name("parent");
        if (engine::SceneNode* fx =
                engine::instantiate(Effect, transform().position(), transform().rotation()))
            if (parent) fx->set_parent(parent);
    }
    engine::world().destroy(&node());
}

}  // namespace game

using game::damage_receiver;
ENGINE_REGISTER(damage_receiver, engine::NodeScript) {
    r.field("health", &damage_receiver::health);
    r.field("Effect", &damage_receiver::Effect);
    r.field("HitSounds", &damage_receiver::HitSounds);
    r.method<&damage_receiver::damage_is>("damage_is");
}
