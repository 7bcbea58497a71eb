#pragma once
// On a text widget: shows the translation of the widget's scene text whenever it is enabled,
// always looking up the base-language text it was first given.
#include <string>

#include "engine/core/node.h"

namespace game {

class Langauge_Changer_UI_Text : public engine::NodeScript {
    ENGINE_SCRIPT(Langauge_Changer_UI_Text)
  public:
    std::string temp;
    bool save_orignal_word = false;

  protected:
    void on_enable() override;
};

}  // namespace game
