#pragma once
// What the renderer draws, as plain data rebuilt every frame by whoever walks the scene.
// World space is left-handed, y up, z forward: a camera at the origin with identity rotation
// looks along +z with +x to its right. Sizes and angles follow common engines.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine::render {

// Unit-sized primitives: cube 1x1x1 and sphere of diameter 1 centred on the origin; cylinder and
// capsule 2 high, diameter 1, along y; plane 10x10 on xz facing +y; quad 1x1 on xy facing -z (so
// a camera looking along +z sees its front).
enum class MeshShape { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

struct Material {
    glm::vec4 color{1};
    // Registered or built-in texture name; empty means plain colour.
    std::string texture;
    // Blended and sorted back to front; otherwise texels with alpha below one half are cut out.
    bool transparent = false;
    // Colour and texture only, no sun or ambient; fog still applies.
    bool unlit = false;
    glm::vec2 tiling{1};
    // Draws both faces; closed shapes leave this off and get back-face culling.
    bool double_sided = false;

    bool operator==(const Material&) const = default;
};

struct DrawItem {
    MeshShape shape = MeshShape::Cube;
    glm::mat4 model{1};
    Material material;

    bool operator==(const DrawItem&) const = default;
};

// Text on a quad in the world, centred on the model's origin on its xy plane, read from a camera
// looking along the model's +z. `size` is the height of one line in world units before the
// model's scale. Always blended; both faces drawn.
struct WorldText {
    std::string text;
    glm::mat4 model{1};
    float size = 1;
    glm::vec4 color{1};

    bool operator==(const WorldText&) const = default;
};

struct CameraView {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    // Vertical field of view.
    float fov_deg = 60, near_plane = 0.3f, far_plane = 1000;
    // Fractions of the frame: x, y, width, height, with y counted from the bottom edge.
    glm::vec4 viewport{0, 0, 1, 1};
    // True: the viewport is cleared to the sky first. False: only depth is cleared, so the pass
    // draws over what earlier passes left (a gun-view camera).
    bool clear_color = true;

    bool operator==(const CameraView&) const = default;
};

struct Environment {
    bool fog = false;
    glm::vec3 fog_color{0.6f};
    // Exponential-squared: the visible fraction at distance d is exp(-(density * d)^2).
    float fog_density = 0.01f;
    glm::vec4 sky_tint{0.5f, 0.6f, 0.8f, 1};
    // Turns the sky's clouds about the vertical axis.
    float sky_rotation_deg = 0;
    glm::vec3 ambient{0.3f};
    // The direction the sunlight travels (from the sun towards the ground).
    glm::vec3 sun_direction{-0.3f, -1, 0.4f};
    glm::vec3 sun_color{1};

    bool operator==(const Environment&) const = default;
};

// One billboard of a particle effect, facing the camera. With a non-zero `stretch` (a world
// vector) the sprite is drawn as a streak from position - stretch to position, `size` wide.
struct ParticleSprite {
    glm::vec3 position{0};
    glm::vec3 stretch{0};
    float size = 0.1f;
    glm::vec4 color{1};
    bool additive = false;

    bool operator==(const ParticleSprite&) const = default;
};

struct ScenePass {
    CameraView camera;
    Environment env;
    std::vector<DrawItem> items;
    std::vector<WorldText> texts;
    // Drawn after the pass's transparent meshes: one batch per blend mode.
    std::vector<ParticleSprite> particles;

    bool operator==(const ScenePass&) const = default;
};

enum class FillMode { None, Horizontal, Radial };
enum class TextAlign { Left, Center, Right };

struct UiItem {
    enum class Kind { Rect, Text } kind = Kind::Rect;
    // Pixels x, y, width, height; origin at the top-left corner of the window.
    glm::vec4 rect{0};
    glm::vec4 color{1};
    // Rect only: stretched over the rect; empty means plain colour.
    std::string texture;
    // Horizontal fills from the left edge, cropping the texture; radial sweeps clockwise from
    // the top over a full turn. Rect only.
    FillMode fill = FillMode::None;
    float fill_amount = 1;
    // Text only: wrapped to the rect's width (and at line breaks), centred vertically.
    std::string text;
    float font_px = 24;
    TextAlign align = TextAlign::Left;
    // Degrees counter-clockwise on the screen about `pivot` (pixels, origin top-left).
    float rotation = 0;
    glm::vec2 pivot{0};

    bool operator==(const UiItem&) const = default;
};

// Frames compare by value, so a window can tell that nothing on screen would change.
struct Frame {
    // Size of the framebuffer in pixels.
    int width = 1280, height = 720;
    // Drawn in order; later passes draw over earlier ones (e.g. a gun-view camera).
    std::vector<ScenePass> passes;
    // Drawn last, in order.
    std::vector<UiItem> ui;

    bool operator==(const Frame&) const = default;
};

}  // namespace engine::render
