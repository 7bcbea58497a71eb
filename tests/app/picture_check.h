#pragma once
// Reading a screenshot in tests: a pixel's colour and how many pixels of a box pass a test.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

#include "engine/render/image.h"

namespace test {

inline glm::ivec3 pixel(const engine::render::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
}

// Pixels in [x0, x1) x [y0, y1) that pass the test.
inline int count_pixels(const engine::render::Image& img, int x0, int y0, int x1, int y1,
                        const std::function<bool(glm::ivec3)>& test) {
    int hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) hits += test(pixel(img, x, y));
    return hits;
}

// The same as a share of the box.
inline double share(const engine::render::Image& img, int x0, int y0, int x1, int y1,
                    const std::function<bool(glm::ivec3)>& test) {
    return static_cast<double>(count_pixels(img, x0, y0, x1, y1, test)) / ((x1 - x0) * (y1 - y0));
}

}  // namespace test
