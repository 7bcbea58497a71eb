/*
 * Computes a canvas's scale from its reference resolution, its match weight and the screen size.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/input/input.h"

namespace engine {

float canvas_scale(glm::vec2 reference, float match, glm::vec2 screen) {
    // A zero or negative size has no usable ratio or logarithm, so the scale falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1.
    const float log_w = std::log2(screen.x / reference.x);
    const float log_h = std::log2(screen.y / reference.y);
    const float m = match < 0 ? 0 : (match > 1 ? 1 : match);
    // For 1280x720 on 2560x720 at match 0.5, the logs are 1 and 0, giving 2^0.5, about 1.41.
    return std::exp2(log_w + (log_h - log_w) * m);
}

float Canvas::scale_factor_for(glm::vec2 screen) const {
    return canvas_scale(referenceResolution, matchWidthOrHeight, screen);
}

float Canvas::scale_factor() const {
    return scale_factor_for(input().screen_size());
}

ENGINE_REGISTER(Canvas, NodeScript) {
    r.field("referenceResolution", &Canvas::referenceResolution);
    r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.field("sortOrder", &Canvas::sortOrder);
    r.method<&Canvas::scale_factor>("scale_factor");
}

}  // namespace engine
