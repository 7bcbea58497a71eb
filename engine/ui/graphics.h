#pragma once
// Widgets that draw: texts, images (with fill for bars and round timers) and raw pictures,
// all laid out by the node's Rect; and text placed in the 3D world.
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
ENGINE_ENUM_NAMES(TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                  "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

class Text : public NodeScript {
    ENGINE_SCRIPT(Text)
  public:
    std::string text;
    int fontSize = 14;  // reference pixels
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;

    void set_text(const std::string& t) { text = t; }
};

// Text in the world, centred on its node in the node's x-y plane, read by a camera looking
// along the node's forward (+z) axis.
class WorldText : public NodeScript {
    ENGINE_SCRIPT(WorldText)
  public:
    std::string text;
    float size = 1;  // world units per line
    glm::vec4 color{1};

    void set_text(const std::string& t) { text = t; }
};

enum class FillMethod { None, Horizontal, Radial360 };
ENGINE_ENUM_NAMES(FillMethod, "None", "Horizontal", "Radial360");

class Image : public NodeScript {
    ENGINE_SCRIPT(Image)
  public:
    PictureRef picture;
    glm::vec4 color{1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1, used when fillMethod is not None
    bool raycastTarget = true;

    void set_fill_amount(float amount) { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
};

class RawImage : public NodeScript {
    ENGINE_SCRIPT(RawImage)
  public:
    PictureRef picture;
    glm::vec4 color{1};
};

}  // namespace engine
