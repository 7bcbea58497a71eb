#pragma once
// The player's health, on the player node: totals the damage of enemy hits, applies the armour
// bought for this level, keeps the player invulnerable for a moment after each hit (shorter on
// later levels), flashes a red overlay, reports the total to the HUD and declares the player
// dead at 100. It also carries the medic kit's effect: the crosshair stops drifting.
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class player_damage_controller : public engine::NodeScript {
    ENGINE_SCRIPT(player_damage_controller)
  public:
    static constexpr float kDeadly = 100;
    static constexpr float kStrongHit = 12;  // lands even inside the invulnerable window

    float overall_damage = 0;  // negative while armour is left
    bool can_damage = true;
    bool is_player_dead = false;
    float r = 1, g = 0, b = 0;
    engine::NodeRef gui_obj;
    int level_no = 0;
    float healed_time = 1.2f;
    engine::ScriptRef<engine::Image> damage_shower_texture;

    // Length of the invulnerable window on a level: 1.2 s less 0.05 s a level, from 0.3 s.
    static float healed_time_for(int level_no);
    // Damage a level starts with when wearing armour a (-1: none).
    static float starting_damage(int armour);

    void make_damage(float amount);
    void use_medic_kit();
    engine::Task healed();

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void report();
    void show_overlay(bool shown);
    void set_overlay_alpha(float alpha);
};

}  // namespace game
