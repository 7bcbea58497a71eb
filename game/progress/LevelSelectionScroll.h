#pragma once
// Auto-scroll of a strip of level buttons: each time it is shown, the strip glides over
// `frames` frames so that the highest unlocked level lines up with the reference node.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/node.h"

namespace game {

class LevelSelectionScroll : public engine::NodeScript {
    ENGINE_SCRIPT(LevelSelectionScroll)
  public:
    int Scroll_Type = 0;  // 0 horizontal, 1 vertical
    float frames = 20;
    engine::NodeRef Com1;   // reference node
    engine::NodeRef panel;  // the moving strip
    glm::vec3 OriginalPos_PanelObj{0};
    std::vector<engine::NodeRef> Levels_Unlocked;
    int UnLocked_Level = 1;
    bool start = false;
    float distance = 0;
    glm::vec3 InitalPos{0};
    glm::vec3 DestPos{0};
    float time_Fac = 0.1f;

    void StartDrag();
    engine::Task begin_scroll();

  protected:
    void on_enable() override;
    void on_update() override;
    void on_disable() override;
};

}  // namespace game
