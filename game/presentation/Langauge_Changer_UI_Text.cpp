/*
 * Translates the Text on its own node each time it is enabled, so a language change shows at the
 * next enable.
 */
#include "game/presentation/Langauge_Changer_UI_Text.h"

#include "engine/ui/graphics.h"
#include "game/presentation/Language_Changer_Manager.h"

namespace game {

void Langauge_Changer_UI_Text::on_enable() {
    auto* label = node().get_script<engine::Text>();
    if (!label) return;
    // The wording is saved once; otherwise a later enable would look up an already translated
    // text.
    if (!save_orignal_word) {
        temp = label->text;
        save_orignal_word = true;
    }
    if (auto* manager = Language_Changer_Manager::Instance())
        label->set_text(manager->GetText(temp));
}

}  // namespace game

using game::Langauge_Changer_UI_Text;
ENGINE_REGISTER(Langauge_Changer_UI_Text, engine::NodeScript) {
    r.field("temp", &Langauge_Changer_UI_Text::temp);
    r.field("save_orignal_word", &Langauge_Changer_UI_Text::save_orignal_word);
}
