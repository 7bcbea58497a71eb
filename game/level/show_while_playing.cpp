#include "game/level/show_while_playing.h"

#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game {

// Hidden from creation, so a level that opens behind its briefing never shows a frame of
// the controls.
void show_while_playing::on_create() {
    if (!canvas) canvas = node().get_script<engine::Canvas>();
    if (engine::Canvas* c = canvas.get()) c->set_enabled(false);
}

void show_while_playing::on_update() {
    if (!looked_) {
        looked_ = true;
        if (engine::SceneNode* g = tagged(tags::ingamegui)) gui_ = g->get_script<InGameGUI>();
    }
    engine::Canvas* c = canvas.get();
    if (!c) return;
    const InGameGUI* gui = gui_.get();
    const bool playing = !gui || gui->Mode == 0;
    if (c->enabled() != playing) c->set_enabled(playing);
}

}  // namespace game

using game::show_while_playing;
ENGINE_REGISTER(show_while_playing, engine::NodeScript) {
    r.field("canvas", &show_while_playing::canvas);
}
