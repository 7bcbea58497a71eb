#pragma once
// Hides an ad-related button (or the language button) while the release-date gate is
// closed, inside the gated country, or once ads are removed.
#include "engine/core/node.h"

namespace game {

class can_enable : public engine::NodeScript {
    ENGINE_SCRIPT(can_enable)
  public:
    bool is_language_changer_button = false;
    bool can_show_without_date = false;
    bool is_remove_button = false;

    void disable_obj();

  protected:
    void on_enable() override { check(); }
    void on_start() override { check(); }

  private:
    void check();
};

}  // namespace game
