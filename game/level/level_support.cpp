#include "game/level/level_support.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/world.h"
#include "game/core/names.h"

namespace game::level {

std::string format_00(double value) {
    const long long n = std::llround(value);
    char buf[32];
    if (n < 0) {
        std::snprintf(buf, sizeof buf, "-%02lld", -n);
    } else {
        std::snprintf(buf, sizeof buf, "%02lld", n);
    }
    return buf;
}

std::string clock_text(double seconds) {
    return format_00(std::floor(seconds / 60.0)) + ":" + format_00(std::fmod(seconds, 60.0));
}

std::string plain_number(double value) {
    char buf[32];
    // Designer values are 32-bit floats: seven significant digits print them back as typed.
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

const char* star_key(int level) {
    if (level <= 50) return "stars_value1";
    if (level <= 100) return "stars_value2";
    return "stars_value3";
}

int star_index(int level) {
    const int p = level % 50;
    return p == 0 ? 50 : p;
}

engine::SceneNode* tagged(std::string_view tag) {
    return engine::world().find_with_tag(tag);
}

engine::NodeScript* script_on(engine::SceneNode* node, std::string_view type_name) {
    if (!node) return nullptr;
    const engine::TypeInfo* type = engine::find_type(type_name);
    return type ? node->get_script(*type) : nullptr;
}

engine::NodeScript* find_script_named(std::string_view type_name) {
    const engine::TypeInfo* type = engine::find_type(type_name);
    return type ? engine::world().find_script(*type) : nullptr;
}

bool call_if(engine::NodeScript* script, std::string_view method, const engine::Value& arg) {
    return script && engine::world().call(script, method, arg);
}

void enable_scripts(engine::SceneNode* node, std::string_view type_name, bool enabled) {
    const engine::TypeInfo* type = engine::find_type(type_name);
    if (!node || !type) return;
    for (engine::NodeScript* s : node->scripts())
        if (s->type().is_a(*type)) s->set_enabled(enabled);
}

void show_interstitial(const std::string& ad_is) {
    static const std::pair<const char*, const char*> kNetworks[] = {
        {"unity", "Unity"},       {"chartboost", "Chartboost"}, {"admob", "Admob"},
        {"facebook", "Facebook"}, {"heyzap", "Heyzap"},         {"applovin", "AppLovin"}};
    engine::NodeScript* manager = find_script_named("Advertisements");
    for (const auto& [keyword, network] : kNetworks) {
        if (ad_is == keyword) {
            call_if(manager, "ShowInterstitial", std::string(network));
            return;
        }
    }
    call_if(manager, "ShowInterstitial");
}

void send_voice(const engine::MessageName& line) {
    if (engine::SceneNode* voice = tagged(tags::interactive_sound))
        engine::world().send(voice, line);
}

bool static_flag(std::string_view name) {
    const engine::StaticValueInfo* v = engine::find_static_value(name);
    if (!v) return false;
    const engine::json j = v->get();
    return j.is_boolean() && j.get<bool>();
}

void set_static(std::string_view name, const engine::json& value) {
    const engine::StaticValueInfo* v = engine::find_static_value(name);
    if (!v) return;
    struct NoRefs : engine::RefResolver {
        engine::NodeRef resolve_node(const engine::json&) override { return {}; }
    } none;
    try {
        v->set(value, none);
    } catch (const engine::FieldError&) {
        // A value of another type than expected: leave it alone.
    }
}

void set_active(const engine::NodeRef& node, bool active) {
    if (engine::SceneNode* n = node.get()) n->set_active(active);
}

void show_text(const engine::ScriptRef<engine::Text>& widget, const std::string& text) {
    if (engine::Text* t = widget.get()) t->text = text;
}

}  // namespace game::level
