#pragma once
// The pager of the level buttons: opens on the page holding the highest unlocked level;
// the arrows page forward and back, wrapping at both ends.
#include <vector>

#include "engine/core/node.h"

namespace game {

class level_next_controller : public engine::NodeScript {
    ENGINE_SCRIPT(level_next_controller)
  public:
    std::vector<engine::NodeRef> panels;  // entry 0 is not used; entries 1 and up are pages
    int level_no = 1;                     // copy of "levels_unlocked"
    float panel_no = 0;
    int count = 1;  // the page shown
    int how_many_level_in_one_panel = 10;

    void next_btn_click();
    void pre_btn_click();

  protected:
    void on_enable() override;
    void on_start() override;

  private:
    int last_page() const { return static_cast<int>(panels.size()) - 1; }
    void choose_page();
    void show_page(int page);
    bool started_ = false;
};

}  // namespace game
