#pragma once
// A countdown in real time (it runs while the game is paused): a fill bar and whole seconds,
// then it hides its node, ready to count again when shown.
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class timer_counter : public engine::NodeScript {
    ENGINE_SCRIPT(timer_counter)
  public:
    float total_time = 5;
    float max_time = 0;
    float init_time = 0, end_time = 0;  // seconds of real time
    engine::ScriptRef<engine::Image> filling_image;
    engine::ScriptRef<engine::Text> counter_text;

  protected:
    void on_enable() override;
    void on_update() override;
    void on_disable() override { total_time = max_time; }
    void on_destroy() override { total_time = max_time; }
};

}  // namespace game
