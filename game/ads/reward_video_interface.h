#pragma once
// A rewarded-video button: on a phone it shows itself only while a network has a video
// ready. A video watched to the end doubles a won level's coins or pays a fixed or random
// number of coins on a reward panel; a video skipped or failed pays nothing.
#include <string>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class InGameGUI;

class reward_video_interface : public engine::NodeScript {
    ENGINE_SCRIPT(reward_video_interface)
  public:
    bool is_double_coins = false;
    bool is_any_panel_to_enable = false;
    bool random_coins_or_not = false;
    int how_much_coins_to_give = 10;
    int random_range_start = 0;
    int random_range_end = 10;  // random payments stay below this
    engine::NodeRef panel_to_enable_for_reward;
    engine::ScriptRef<engine::Text> coins_text;
    engine::ScriptRef<InGameGUI> ingameGUI_script;

    void double_coins_pressed();
    void CompleteMethod(bool completed, const std::string& network);
    void panel_close_button();

  protected:
    void on_enable() override { show_when_available(); }
    void on_start() override { show_when_available(); }

  private:
    void show_when_available();
};

}  // namespace game
