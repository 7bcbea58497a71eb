#pragma once
// The first level's chain of instruction panels, shown over the play screen until the
// player completes it once; the stored flag "tutorial" then switches it off for good. Each
// step hides one panel and shows the next; the panels' buttons are bound to the steps. The
// first panel waits for play to start: behind the briefing it could be neither read nor tapped.
#include "engine/core/node.h"

namespace game {

class InGameGUI;

class ingame_tutorial : public engine::NodeScript {
    ENGINE_SCRIPT(ingame_tutorial)
  public:
    engine::NodeRef bullets_point;
    engine::NodeRef total_bullets;
    engine::NodeRef remaning_time;
    engine::NodeRef score;
    engine::NodeRef auto_golden_shot;
    engine::NodeRef stablizer;
    engine::NodeRef aim;
    engine::NodeRef shoot;
    engine::NodeRef zoom_pan;

    void total_bullets_tut();
    void time_tut();
    void score_tut();
    void wind_tut() {}
    void auto_();
    void stablizer_tut();
    void zoom();
    void shoot_tut();
    void aim_tut();
    void aim_tut_com();
    void shoot_tut_com();

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void step(const engine::NodeRef& hide, const engine::NodeRef& show);
    engine::ScriptRef<InGameGUI> gui_;
    bool first_panel_due_ = false;
};

}  // namespace game
