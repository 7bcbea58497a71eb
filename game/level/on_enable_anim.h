#pragma once
// A score popup in the world: plays its clip each time it is shown, hides itself when the
// clip has run, and writes the shot's result ("+9 points", "BullsEye", a miss).
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class on_enable_anim : public engine::NodeScript {
    ENGINE_SCRIPT(on_enable_anim)
  public:
    engine::ScriptRef<engine::Animation> anim;
    std::string anim_name = "fired_anim_1";
    engine::ScriptRef<engine::WorldText> text_mesh;

    void set_text(int points);
    // Hides the popup once `seconds` of game time have passed.
    engine::Task wait_for_animation(float seconds);

  protected:
    void on_create() override;
    void on_enable() override;
    void on_start() override;

  private:
    void play_and_wait(const std::string& clip);
};

}  // namespace game
