/*
 * Reads mesh kinds from JSON, serves material and sky properties by name, and registers the fields
 * of the three scripts. A property with a field of its own is written to that field, which the
 * frame builder reads; other material names live in maps, and other sky names are ignored.
 */
#include "engine/scene_render/mesh_renderer.h"

#include "engine/core/world.h"

namespace engine {

// The position in names is the enum value, so "capsule" at index 3 gives MeshKind::Capsule;
// matching is exact, including case. A new shape needs its name here, the loop bound and the
// number range raised, and a matching render::MeshShape. When this throws, out is unchanged.
void FieldCodec<MeshKind>::from_json(const json& j, MeshKind& out, RefResolver& r) {
    static const char* names[] = {"cube", "sphere", "cylinder", "capsule", "plane", "quad"};
    if (j.is_string()) {
        for (int i = 0; i < 6; ++i)
            if (j.get<std::string>() == names[i]) {
                out = static_cast<MeshKind>(i);
                return;
            }
        throw FieldError("unknown mesh '" + j.get<std::string>() +
                         "' (cube, sphere, cylinder, capsule, plane or quad)");
    }
    int v = 0;
    FieldCodec<int>::from_json(j, v, r);
    if (v < 0 || v > 5) throw FieldError("mesh number must be 0 to 5");
    out = static_cast<MeshKind>(v);
}

void MeshRenderer::set_color(const std::string& property, const glm::vec4& value) {
    colors_[property] = value;
    // The field is what gets drawn, so it has to follow the map entry.
    if (property == "_Color") color = value;
}

glm::vec4 MeshRenderer::get_color(const std::string& property) const {
    // Taken from the field, because code may assign color directly and leave the map entry stale.
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    // An unset colour reads as white, which changes nothing when multiplied.
    return it == colors_.end() ? glm::vec4(1) : it->second;
}

float MeshRenderer::get_float(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

// Multiplies channel by channel, alpha included: red 0.5 with a tint red of 0.5 gives 0.25.
// Without a _TintColor the field stands alone.
glm::vec4 MeshRenderer::final_color() const {
    auto it = colors_.find("_TintColor");
    return it == colors_.end() ? color : color * it->second;
}

void RenderSettings::set_sky_float(const std::string& property, float value) {
    if (property == "_Rotation") skyRotation = value;
}

float RenderSettings::get_sky_float(const std::string& property) const {
    return property == "_Rotation" ? skyRotation : 0.0f;
}

void RenderSettings::set_sky_color(const std::string& property, const glm::vec4& value) {
    if (property == "_Tint" || property == "_SkyTint") skyTint = value;
}

// May be null: the frame builder checks the same lookup before reading from it.
RenderSettings* RenderSettings::current() {
    return world().find_script<RenderSettings>();
}

}  // namespace engine

using engine::Light;
using engine::MeshRenderer;
using engine::RenderSettings;

// colors_ and floats_ are not registered, so a _TintColor set by a script is not among these
// fields.
ENGINE_REGISTER(MeshRenderer, engine::NodeScript) {
    r.field("mesh", &MeshRenderer::mesh);
    r.field("color", &MeshRenderer::color);
    r.field("texture", &MeshRenderer::texture);
    r.field("tiling", &MeshRenderer::tiling);
    r.field("transparent", &MeshRenderer::transparent);
    r.field("unlit", &MeshRenderer::unlit);
    r.field("doubleSided", &MeshRenderer::doubleSided);
    r.field("castShadows", &MeshRenderer::castShadows);
    r.field("receiveShadows", &MeshRenderer::receiveShadows);
}

ENGINE_REGISTER(Light, engine::NodeScript) {
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
}

ENGINE_REGISTER(RenderSettings, engine::NodeScript) {
    r.field("fog", &RenderSettings::fog);
    r.field("fogColor", &RenderSettings::fogColor);
    r.field("fogDensity", &RenderSettings::fogDensity);
    r.field("ambientLight", &RenderSettings::ambientLight);
    r.field("skyTint", &RenderSettings::skyTint);
    r.field("skyRotation", &RenderSettings::skyRotation);
    r.field("sun", &RenderSettings::sun);
}
