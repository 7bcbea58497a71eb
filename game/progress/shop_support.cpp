#include "game/progress/shop_support.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game::shop {

void send_click(engine::SendMode mode) {
    engine::SceneNode* camera = tagged(tags::MainCamera);
    if (!camera) return;
    engine::world().send(camera, msg::Click, {}, mode);
}

void redraw_counters() {
    const engine::TypeInfo* type = engine::find_type(shop::show_values);
    if (!type) return;
    for (engine::NodeScript* counter : engine::world().find_scripts(*type))
        engine::world().call(counter, shop::show);
}

std::string translated(const std::string& text) {
    engine::NodeScript* manager = find_script_named(shop::Language_Changer_Manager);
    if (!manager) return text;
    engine::json result;
    if (engine::world().call(manager, shop::GetText, text, &result) && result.is_string())
        return result.get<std::string>();
    return text;
}

std::optional<int> price_of(const engine::Text* text) {
    if (!text) return std::nullopt;
    const std::string& s = text->text;
    size_t begin = s.find_first_not_of(" \t");
    size_t end = s.find_last_not_of(" \t");
    if (begin == std::string::npos) begin = end = 0;
    int value = 0;
    const char* first = s.data() + begin;
    const char* last = s.data() + end + 1;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (s.empty() || ec != std::errc() || ptr != last) {
        engine::log_warning("price text '" + s + "' of " + text->node().name() +
                            " is not a whole number");
        return std::nullopt;
    }
    return value;
}

engine::Text* text_on(const engine::NodeRef& node) {
    engine::SceneNode* n = node.get();
    return n ? n->get_script<engine::Text>() : nullptr;
}

std::optional<int> entry(const std::vector<int>& list, int k) {
    if (k < 0 || static_cast<size_t>(k) >= list.size()) return std::nullopt;
    return list[static_cast<size_t>(k)];
}

void show_text(const engine::ScriptRef<engine::Text>& widget, const std::string& text) {
    if (engine::Text* t = widget.get()) t->text = text;
}

}  // namespace game::shop
