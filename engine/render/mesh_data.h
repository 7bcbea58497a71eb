#pragma once
// Vertex data of the built-in primitives, built on the CPU so it can be checked without a GPU.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/render_types.h"

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles are wound so that cross(b - a, c - a) points along the outward normal (counter-
// clockwise seen from outside, with the cross product read right-handed). Texture v grows
// upwards: v = 1 is the top row of an image.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData build_mesh(MeshShape shape);

// Radius of the smallest origin-centred sphere holding the shape, for view culling.
float mesh_bounding_radius(MeshShape shape);

}  // namespace engine::render
