#pragma once
// The rate-or-more-games button: "RATE US" until the player declines a rating question,
// "MORE GAMES" from then on, and its one click action opens the matching store link.
#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class rate_us_check : public engine::NodeScript {
    ENGINE_SCRIPT(rate_us_check)
  public:
    engine::ScriptRef<engine::Text> text;  // found among the children when not set
    engine::ScriptRef<engine::Image> buttonImage;
    engine::PictureRef rateUSSprite, moreGamesSprite;

    void Do_Rate_Us_Things();
    void call_listner();

  protected:
    void on_enable() override;
    void on_start() override;
};

}  // namespace game
