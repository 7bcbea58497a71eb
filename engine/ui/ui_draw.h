#pragma once
// What the widgets hand to the renderer each frame. DrawItem mirrors the renderer's
// engine::render::UiItem field for field (plus `bold`, which it may ignore), so the front
// end maps one to the other without the widgets depending on the renderer.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine::ui {

enum class FillMode { None, Horizontal, Radial };
enum class TextAlign { Left, Center, Right };

struct DrawItem {
    enum class Kind { Rect, Text } kind = Kind::Rect;
    // Pixels x, y, w, h with the origin at the TOP-left of the window (input and layout use
    // bottom-left; collect_ui flips).
    glm::vec4 rect{0};
    glm::vec4 color{1};
    std::string texture;  // picture name; empty: a plain coloured rectangle
    FillMode fill = FillMode::None;
    float fill_amount = 1;
    std::string text;
    // Text is centred vertically in `rect`: for middle alignment that is the widget, for
    // upper and lower alignment the block of the text's lines at its top or bottom.
    float font_px = 24;
    TextAlign align = TextAlign::Left;
    bool bold = false;
    // Degrees counter-clockwise on the screen about `pivot` (pixels, origin top-left): the
    // node's local z rotation, for needles and arrows.
    float rotation = 0;
    glm::vec2 pivot{0};
};

// Text placed in the 3D world: centred on the origin of `transform`, in its x-y plane,
// reading along +x for a camera looking along its +z, `size` world units per line.
struct WorldTextItem {
    glm::mat4 transform{1};
    std::string text;
    float size = 1;
    glm::vec4 color{1};
    int layer = 0;  // the node's layer, for cameras that draw only some layers
};

}  // namespace engine::ui
