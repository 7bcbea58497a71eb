#pragma once
// What a node looks like: one primitive mesh with a material, and the scene's lighting,
// fog and sky settings. The frame builder turns them into the renderer's draw lists.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>

#include "engine/core/node.h"

namespace engine {

enum class MeshKind { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

// Scene files may name the mesh ("cube", "sphere", ...) or give its number; the driver
// reads the number.
template <>
struct FieldCodec<MeshKind> {
    static json to_json(MeshKind v) { return static_cast<int>(v); }
    static void from_json(const json& j, MeshKind& out, RefResolver& r);
};

class MeshRenderer : public NodeScript {
    ENGINE_SCRIPT(MeshRenderer)
  public:
    MeshKind mesh = MeshKind::Cube;
    glm::vec4 color{1};
    std::string texture;  // registered or built-in texture name
    glm::vec2 tiling{1};
    bool transparent = false;
    bool unlit = false;
    bool doubleSided = false;
    bool castShadows = true;
    bool receiveShadows = true;

    // Material colour properties by name, as shaders name them ("_Color", "_TintColor").
    // Both tint the mesh; other names are kept for scripts that read them back.
    void set_color(const std::string& property, const glm::vec4& value);
    glm::vec4 get_color(const std::string& property) const;
    void set_float(const std::string& property, float value) { floats_[property] = value; }
    float get_float(const std::string& property) const;
    glm::vec4 final_color() const;

  private:
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, float> floats_;
};

// A directional light; the first live one is the sun.
class Light : public NodeScript {
    ENGINE_SCRIPT(Light)
  public:
    glm::vec4 color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
};

// Scene-wide look: fog, sky and ambient light. The first live one applies.
class RenderSettings : public NodeScript {
    ENGINE_SCRIPT(RenderSettings)
  public:
    bool fog = false;
    glm::vec4 fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogDensity = 0.01f;
    glm::vec4 ambientLight{0.35f, 0.37f, 0.4f, 1};
    glm::vec4 skyTint{0.5f, 0.6f, 0.8f, 1};
    float skyRotation = 0;
    NodeRef sun;  // a node with a Light; empty: the first live Light

    // The sky material's properties by name: "_Rotation" (degrees) and "_Tint".
    void set_sky_float(const std::string& property, float value);
    float get_sky_float(const std::string& property) const;
    void set_sky_color(const std::string& property, const glm::vec4& value);

    static RenderSettings* current();
};

}  // namespace engine
