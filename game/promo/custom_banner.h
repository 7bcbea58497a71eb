#pragma once
// The older banner rotator: shows one of its banner nodes at a time, drawn at random.
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace game {

class custom_banner : public engine::NodeScript {
    ENGINE_SCRIPT(custom_banner)
  public:
    std::vector<engine::NodeRef> banners;
    engine::NodeRef ads_Object;

    void on_btn_banner();
    void close_btn_banner();
    void more_game_pressed_1();
    void open_link(const std::string& id);

  protected:
    void on_enable() override;
    void on_disable() override { stop_all_tasks(); }
};

}  // namespace game
