/*
 * Lets scripts reach nodes, other scripts and process-wide values by name and carry on when the
 * target is absent. A lookup that fails gives null, false or the unchanged text, or does nothing.
 * The helpers that take a type name ask the type registry for it before they search the scene or a
 * node.
 */
#include "game/core/script_support.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/presentation/Language_Changer_Manager.h"

namespace game {

engine::SceneNode* tagged(std::string_view tag) {
    return engine::world().find_with_tag(tag);
}

void send_voice(const engine::MessageName& line) {
    if (engine::SceneNode* voice = tagged(tags::interactive_sound))
        engine::world().send(voice, line);
}

void set_active(const engine::NodeRef& node, bool active) {
    if (engine::SceneNode* n = node.get()) n->set_active(active);
}

float move_towards(float current, float target, float max_delta) {
    // The last step lands exactly on the target: from 2 towards 10 by 3 gives 5, 8, then 10.
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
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

bool call_if(engine::NodeScript* script, const engine::MessageName& method,
             const engine::Value& arg) {
    // A null script stops here; false covers both that and a call that reports failure.
    return script && engine::world().call(script, method, arg);
}

void enable_scripts(engine::SceneNode* node, std::string_view type_name, bool enabled) {
    const engine::TypeInfo* type = engine::find_type(type_name);
    if (!node || !type) return;
    // The is_a test also matches types derived from the named one, and every match on the node is
    // switched, not just the first.
    for (engine::NodeScript* s : node->scripts())
        if (s->type().is_a(*type)) s->set_enabled(enabled);
}

std::string translated(const std::string& text) {
    auto* manager = engine::world().find_script<Language_Changer_Manager>();
    return manager ? manager->GetText(text) : text;
}

namespace {

// A value missing from a script type that is part of the build is a misspelt name; a type
// that is not part of it is a subsystem not built yet, and stays quiet.
const engine::StaticValueInfo* static_value(std::string_view name) {
    const engine::StaticValueInfo* v = engine::find_static_value(name);
    // Only names written as Class.field can warn; the part before the dot, such as read_date in
    // read_date.dev_release, is looked up as the type.
    const size_t dot = name.find('.');
    if (!v && dot != std::string_view::npos && engine::find_type(name.substr(0, dot)))
        engine::log_warning("No process-wide value " + std::string(name) + "!");
    return v;
}

}  // namespace

bool static_flag(std::string_view name) {
    const engine::StaticValueInfo* v = static_value(name);
    if (!v) return false;
    // A value of another type reads as false; a number 1 is not taken for true.
    const engine::json j = v->get();
    return j.is_boolean() && j.get<bool>();
}

void set_static(std::string_view name, const engine::json& value) {
    const engine::StaticValueInfo* v = static_value(name);
    if (!v) return;
    // Setting a value needs a resolver for node references; this one turns each into an empty
    // reference, so only plain values get through.
    struct NoRefs : engine::RefResolver {
        engine::NodeRef resolve_node(const engine::json&) override { return {}; }
    } none;
    try {
        v->set(value, none);
    } catch (const engine::FieldError&) {
        // A value of another type than expected: leave it alone.
    }
}

}  // namespace game
