#pragma once
// An enemy soldier: plays its animations, turns to the player once it stops running, shoots
// at the player once alarmed (once per cycle of its firing clip), takes damage from bullets,
// blasts and the air strike, shows its health on a bar, and dies with one of two death
// clips. A paratrooper starts high above its spawn point, drops, and opens fire on landing.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/physics/components.h"

namespace game {

class InGameGUI;
class dest_positions;

class enemy_controller : public engine::NodeScript {
    ENGINE_SCRIPT(enemy_controller)
  public:
    // Roles in `animations`; the other indices are not used.
    static constexpr int kDeathClip = 4, kFireClip = 5, kBlownAwayClip = 6, kStartClip = 7;

    engine::NodeRef player;
    glm::vec3 player_pos{0};
    engine::NodeRef cam_transform;
    engine::ScriptRef<dest_positions> dest_script;
    engine::NodeRef agent;
    bool is_running = false;
    std::string current_animation;
    bool is_dead = false;
    glm::vec3 target_point{0};
    int counter = 0;
    int health_value = 100;
    bool is_soldier_dead = false;
    int bullet_count = 0;
    engine::ScriptRef<InGameGUI> gui_script;
    int my_pos_id = -1;
    std::vector<std::string> animations;
    engine::ScriptRef<engine::Animation> anim;
    engine::TemplateRef bullet;
    engine::NodeRef bullet_fire_pos;
    engine::TemplateRef blood;
    engine::NodeRef blood_ins_pos;
    engine::TemplateRef air_strike_explosion;
    engine::NodeRef arrow_ptr;
    engine::NodeRef health_dis_contrl;
    bool is_paratrooper = false;
    engine::NodeRef parachute_obj;
    engine::ScriptRef<engine::Rigidbody> gameobject_rigid;

    void my_spawn_id(int id);
    void start_shooting();
    // Damage inputs; see the table in the .cpp.
    void damage();
    void damage_is(float amount);
    void explode(glm::vec3 centre);
    void die_with_air_strike();
    // A paratrooper's landing: opens fire 0.5 s of game time later.
    engine::Task start_shooting_paraTrooper();

  protected:
    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_trigger_enter(engine::SceneNode& other) override;
    void on_contact_enter(engine::SceneNode& other) override;

  private:
    const std::string& clip(int role) const;
    bool playing() const;
    void fade_to(const std::string& name, float seconds);
    void descent_step();
    void fire();
    // Health, bar and blood of an accepted hit; true when it leaves the soldier at 0 or less.
    bool take_hit(int amount);
    void begin_death(int role, float fade);
    void death_bookkeeping();
    void hit_by_bullet(engine::SceneNode& body);

    bool fire_clip_usable_ = false;  // the firing clip exists, so a cycle has an end
    bool bullet_usable_ = false, blood_usable_ = false, explosion_usable_ = false;
};

}  // namespace game
