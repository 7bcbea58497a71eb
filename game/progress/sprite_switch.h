#pragma once
// The picture and label of the music or the sound button, kept in line with the stored
// setting ("yes" = muted shows the second picture and "OFF"). The label is translated each
// time the switch is shown, so a change of language reaches it; a setting never written
// keeps the scene's picture and shows the scene's label translated.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class sprite_switch : public engine::NodeScript {
    ENGINE_SCRIPT(sprite_switch)
  public:
    bool is_music = false;
    engine::PictureRef image_1;  // on
    engine::PictureRef image_2;  // off
    engine::ScriptRef<engine::Image> image_com;
    engine::ScriptRef<engine::Text> text;

    void sprite_swap() { show_state("Music"); }
    void sprite_swap2() { show_state("Audio"); }

  protected:
    void on_start() override;
    void on_enable() override;

  private:
    void show_state(const char* key);

    bool started_ = false;
    std::string scene_label_;
};

}  // namespace game
