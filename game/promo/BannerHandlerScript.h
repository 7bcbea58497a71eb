#pragma once
// The per-panel switch of the promotion banner: when its panel opens, the banner hides where
// it must not show (or a network banner is up) and shows elsewhere.
#include "engine/core/node.h"

namespace game {

class custom_banner_timer;

class BannerHandlerScript : public engine::NodeScript {
    ENGINE_SCRIPT(BannerHandlerScript)
  public:
    bool hideOnThisPanel = false;
    engine::ScriptRef<custom_banner_timer> banner_script;

  protected:
    void on_enable() override;
};

}  // namespace game
