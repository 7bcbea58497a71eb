#pragma once
// The loading screen of the level and menu scenes: loads the next scene in the background
// with its activation held, shows a percentage, animated dots and a tip, and lets the new
// scene in once loading has completed.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

// The whole percent shown for a held load's progress (0.9 is fully loaded).
int loading_percent(float progress);

class loading_text : public engine::NodeScript {
    ENGINE_SCRIPT(loading_text)
  public:
    engine::ScriptRef<engine::Text> loading_string;  // the dots
    std::vector<engine::NodeRef> objs;               // hidden while the screen shows
    engine::ScriptRef<engine::Text> percentage_loaded;
    engine::ScriptRef<engine::Image> loading_bar;
    std::vector<engine::NodeRef> tips;
    int changer = 0;  // dot phase
    int looper = 0;   // frame counter
    bool loaded = false;
    bool next_pressed = false;
    int counter = 0;                     // frames spent at the held state
    static inline bool started = false;  // a loading screen has been shown in this run

    void start_loading(const std::string& scene);
    void start_loading_loaded();
    void onlick_next_pressed();
    engine::Task load_scene(std::string scene);

  protected:
    void on_enable() override;
    void on_start() override;
    void on_update() override;

  private:
    // Shows again what showing the screen hid, and hides the screen.
    void give_back_screen();
    std::vector<engine::NodeRef> hidden_;  // entries of objs that were shown
};

}  // namespace game
