#pragma once
// Canvas: the root of a screen-space widget tree. Widgets are designed in reference
// pixels (1280x720, landscape); the canvas scales them to the real screen by the
// geometric blend of the width and height ratios, weighted by `matchWidthOrHeight`: 0 follows the
// width, 1 the height, 0.5 the two equally, so a phone of any shape keeps the layout's proportions.
//
// The canvas drives its node's transform: position at the screen centre, uniform scale
// equal to the scale factor, so a widget's world position is its pivot in screen pixels.
// A Canvas below another Canvas is laid out as an ordinary group of the outer one.
#include <glm/vec2.hpp>

#include "engine/core/node.h"

namespace engine {

class Canvas : public NodeScript {
    ENGINE_SCRIPT(Canvas)
  public:
    glm::vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws later, on top, and is hit first

    // Screen pixels per reference pixel for the current screen size.
    float scale_factor() const;
    float scale_factor_for(glm::vec2 screen) const;
};

// The scale factor for a reference resolution and match on a given screen.
float canvas_scale(glm::vec2 reference, float match, glm::vec2 screen);

}  // namespace engine
