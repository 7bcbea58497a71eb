/*
 * Helpers without state for soldier-related scripts: some report bad scene data, some move or turn
 * nodes, and the last two reach script fields through the type registry. Going by registered names
 * spares the callers the headers of the scripts they read or set.
 */
#include "game/enemies/soldier_support.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"

namespace game::soldiers {

void warn(const engine::NodeScript& script, std::string_view field, std::string_view what) {
    engine::log_warning(script.type().name + " on " + script.node().path() + ": " +
                        std::string(field) + ": " + std::string(what));
}

bool template_exists(const engine::NodeScript& script, std::string_view field,
                     const engine::TemplateRef& tmpl) {
    if (!tmpl) return false;
    engine::LoadError error;
    // The template is looked up only to learn whether it can be used; the error text ends up in
    // the warning.
    if (engine::find_template(tmpl.name, error)) return true;
    warn(script, field,
         "names templates/" + tmpl.name + ".json, which cannot be used (" + error.message + ")");
    return false;
}

glm::vec3 move_towards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 d = to - from;
    const float dist = glm::length(d);
    // From x = 0 to x = 10 with a step of 4, successive calls give 4, 8 and then exactly 10.
    if (dist <= step || dist == 0) return to;
    return from + d / dist * step;
}

void face_horizontally(engine::SceneNode& node, const glm::vec3& point) {
    const glm::vec3 pos = node.transform().position();
    const float dx = point.x - pos.x, dz = point.z - pos.z;
    // A point straight above or below gives no horizontal direction, so the node keeps its
    // rotation.
    if (dx == 0 && dz == 0) return;
    // The angle is measured from +z towards +x, so a point along +x gives 90 degrees. Pitch and
    // roll are reset to zero below.
    const float yaw = std::atan2(dx, dz) * 57.29578f;
    node.transform().set_euler({0, yaw, 0});
}

std::optional<double> number_field(const engine::SceneNode& node, std::string_view type_name,
                                   std::string_view field) {
    const engine::TypeInfo* type = engine::find_type(type_name);
    if (!type) return std::nullopt;
    // A projectile that ended itself on this contact still carries its values until the end
    // of the frame, and the contact is read with them.
    const engine::NodeScript* script = nullptr;
    // The first script of the type, or of one derived from it, is used; later matches are ignored.
    for (const auto& s : node.script_slots())
        if (s->type().is_a(*type)) {
            script = s.get();
            break;
        }
    const engine::FieldInfo* info = script ? type->field(field) : nullptr;
    if (!info) return std::nullopt;
    const engine::json value = info->get(*script);
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

bool set_projectile_target(engine::SceneNode& projectile, const glm::vec3& target) {
    for (engine::NodeScript* script : projectile.scripts()) {
        const engine::FieldInfo* info = script->type().field("target");
        if (!info) continue;
        // Setting a field requires a resolver for node references. The target is three plain
        // numbers, so one that resolves nothing is enough.
        struct NoRefs : engine::RefResolver {
            engine::NodeRef resolve_node(const engine::json&) override { return {}; }
        } none;
        info->set(*script, engine::json::array({target.x, target.y, target.z}), none);
        return true;
    }
    return false;
}

}  // namespace game::soldiers
