#pragma once
// A world plus one-line builders for the bodies the physics tests need.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace test {

namespace phys = engine::physics;

inline constexpr float kStep = 0.02f;

inline phys::ShapeDesc box_shape(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
    return {phys::ShapeKind::Box, size, center};
}
inline phys::ShapeDesc sphere_shape(float radius, glm::vec3 center = glm::vec3(0.0f)) {
    return {phys::ShapeKind::Sphere, glm::vec3(radius, 0.0f, 0.0f), center};
}

inline phys::BodyDesc static_desc(phys::ShapeDesc shape, glm::vec3 position, int layer = 0) {
    phys::BodyDesc d;
    d.shapes = {shape};
    d.position = position;
    d.layer = layer;
    return d;
}

inline phys::BodyDesc dynamic_desc(phys::ShapeDesc shape, glm::vec3 position, float mass = 1.0f) {
    phys::BodyDesc d = static_desc(shape, position);
    d.dynamic = true;
    d.mass = mass;
    return d;
}

class PhysicsTest : public ::testing::Test {
  protected:
    phys::BodyId ground() {
        return world.add(static_desc(box_shape({40.0f, 1.0f, 40.0f}), {0.0f, -0.5f, 0.0f}));
    }

    glm::vec3 position(phys::BodyId id) const {
        glm::vec3 p(0.0f);
        glm::quat r;
        world.get_transform(id, p, r);
        return p;
    }

    // Steps n times and returns every enter event seen on the way.
    std::vector<phys::ContactEvent> run(int n) {
        std::vector<phys::ContactEvent> all;
        for (int i = 0; i < n; ++i) {
            world.step(kStep);
            all.insert(all.end(), world.enter_events().begin(), world.enter_events().end());
        }
        return all;
    }

    phys::PhysicsWorld world;
};

}  // namespace test
