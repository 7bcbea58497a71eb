#pragma once
// The timed bar of the boot loading panel: fills over `timeToLoad` seconds from the moment
// the panel is shown, then lets the held main-menu load in.
#include "engine/core/node.h"
#include "engine/ui/graphics.h"
#include "game/progress/preloadingscene.h"

namespace game {

class fake_loading : public engine::NodeScript {
    ENGINE_SCRIPT(fake_loading)
  public:
    float timeToLoad = 7.0f;  // the duration; while running, the elapsed time
    engine::ScriptRef<engine::Image> buttonToLoad;
    bool canRun = true;
    float originalTime = 0;
    engine::ScriptRef<preloadingscene> preloadingscene_script;

  protected:
    void on_enable() override;
    void on_update() override;
};

}  // namespace game
