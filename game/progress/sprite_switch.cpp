/*
 * Draws a settings button from the stored preference it mirrors: show_state reads the string under
 * "Music" or "Audio" and derives both picture and label from it. Nothing here writes the setting,
 * so code that flips it has to store the new value before it calls sprite_swap or sprite_swap2.
 */
#include "game/progress/sprite_switch.h"

#include "engine/prefs/pref_store.h"
#include "game/core/script_support.h"

namespace game {

void sprite_switch::on_start() {
    image_com = node().get_script<engine::Image>();
    // The first child with a Text at or below it wins. Its wording is saved before show_state
    // overwrites it, being the fallback label for an unset preference.
    for (engine::SceneNode* child : node().children()) {
        if (auto* t = child->get_script_in_children<engine::Text>()) {
            text = t;
            scene_label_ = t->text;
            break;
        }
    }
    // An enable that comes before this point draws nothing, because scene_label_ is not yet
    // filled; the first drawing follows here.
    started_ = true;
    show_state(is_music ? "Music" : "Audio");
}

void sprite_switch::on_enable() {
    if (started_) show_state(is_music ? "Music" : "Audio");
}

void sprite_switch::show_state(const char* key) {
    const std::string value = engine::prefs().get_string(key);
    const engine::PictureRef* picture = nullptr;
    const char* label = nullptr;
    if (value == "yes") {
        picture = &image_2;
        label = "OFF";
    } else if (value == "no") {
        picture = &image_1;
        label = "ON";
    }
    // Never written: the scene's picture stays, and its label is shown translated.
    if (engine::Image* image = image_com.get(); image && picture) image->picture = *picture;
    if (engine::Text* t = text.get()) t->text = translated(label ? label : scene_label_);
}

}  // namespace game

using game::sprite_switch;
ENGINE_REGISTER(sprite_switch, engine::NodeScript) {
    r.field("is_music", &sprite_switch::is_music);
    r.field("image_1", &sprite_switch::image_1);
    r.field("image_2", &sprite_switch::image_2);
    r.field("image_com", &sprite_switch::image_com);
    r.field("text", &sprite_switch::text);
    r.method<&sprite_switch::sprite_swap>("sprite_swap");
    r.method<&sprite_switch::sprite_swap2>("sprite_swap2");
}
