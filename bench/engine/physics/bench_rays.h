/*
 * Builds a repeatable list of random, nearly level, unit-length rays.
 */
#pragma once
// The rays both physics benchmarks shoot: eye-height shots across the 240 m field.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <random>
#include <vector>

namespace bench {

struct Ray {
    glm::vec3 origin, dir;
};

inline std::vector<Ray> make_rays(int n) {
    // With the fixed seed, a larger n only extends the same list; reordering the draws below
    // changes every ray.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-120.0f, 120.0f);
    std::uniform_real_distribution<float> angle(0.0f, glm::two_pi<float>());
    std::uniform_real_distribution<float> pitch(-0.05f, 0.02f);
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        const float a = angle(rng);
        // Pitch is a slope against a unit horizontal vector: -0.05 aims about 2.9 degrees down.
        rays.push_back({{across(rng), 1.7f, across(rng)},
                        glm::normalize(glm::vec3(std::cos(a), pitch(rng), std::sin(a)))});
    }
    return rays;
}

}  // namespace bench
