#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace test {
namespace {

using engine::render::MeshShape;

struct ShapeCase {
    const char* name;
    MeshShape shape;
    glm::vec3 min, max;
};

const ShapeCase kShapes[] = {
    {"cube", MeshShape::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", MeshShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"capsule", MeshShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"plane", MeshShape::Plane, {-5, 0, -5}, {5, 0, 5}},
    {"quad", MeshShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
};

// Sizes, winding and normals decide whether a shape shows at the right size, survives back-face
// culling and is lit on the side facing the sun.
TEST(MeshData, ShapesHaveUnitSizesOutwardWindingAndUnitNormals) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        auto mesh = engine::render::build_mesh(c.shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        float radius = 0;
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            radius = std::max(radius, glm::length(v.position));
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.x, 1.0f);
            EXPECT_GE(v.uv.y, 0.0f);
            EXPECT_LE(v.uv.y, 1.0f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
        }
        EXPECT_LE(radius, engine::render::mesh_bounding_radius(c.shape) + 1e-4f);
        int inward = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& d = mesh.vertices[mesh.indices[i + 2]];
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // Closed shapes centred on the origin: the face normal also points away from it.
            glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
            bool closed = c.shape != MeshShape::Plane && c.shape != MeshShape::Quad;
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
            if (closed && glm::dot(face, centre) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshData, FlatShapesFaceTheirDocumentedSide) {
    auto plane = engine::render::build_mesh(MeshShape::Plane);
    auto quad = engine::render::build_mesh(MeshShape::Quad);
    for (const auto& v : plane.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    for (const auto& v : quad.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    // Texture right is world +x and texture up is world +y on the quad, so a camera looking
    // along +z sees images the right way round.
    for (const auto& v : quad.vertices) {
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
    }
}

}  // namespace
}  // namespace test
