/*
 * Builds vertex and index lists for six fixed shapes on the CPU. build_mesh picks a generator,
 * which fills its own Builder and hands the result out with take. The round shapes list Ring
 * profiles from top to bottom, and lathe turns these into a surface about y. Builder settles the
 * winding from the vertex normals, so the normals a generator passes decide which side of a face
 * is the front.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::render {
namespace {

// Steps around a full turn. hemisphere_rings divides it by 4 for its quarter arc, so a multiple of
// 4 keeps the angle equal both ways: 32 gives 11.25 degrees around and 8 steps of 11.25 from pole
// to equator.
constexpr int kSegments = 32;

// Collects one mesh. Vertices must be added before the faces that name them, since triangle reads
// their positions and normals to choose the winding.
class Builder {
  public:
    uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh_.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<uint32_t>(mesh_.vertices.size() - 1);
    }
    // Winds the triangle to face along its vertex normals, so every generator can list corners
    // in whatever order is natural to it. Degenerate triangles (at the poles) are dropped.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_.vertices;
        glm::vec3 cross = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(cross, cross) < 1e-14f) return;
        // For corners (0,0,0), (1,0,0), (0,1,0) with normals (0,0,-1) the cross product is (0,0,1)
        // and its dot product with the summed normals is -3, so b and c are swapped.
        glm::vec3 normal = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(cross, normal) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    MeshData take() { return std::move(mesh_); }

  private:
    MeshData mesh_;
};

// One ring of a solid of revolution about y.
struct Ring {
    float radius, y;
    // Normal in the (radial, y) plane.
    float normal_radial, normal_y;
    float v;
};

// Adds kSegments + 1 vertices per ring, then joins neighbouring rings with quads. A ring's last
// vertex lies where its first does but has u = 1 instead of 0; sharing one vertex would squeeze
// the whole texture backwards into the last segment.
void lathe(Builder& b, const std::vector<Ring>& rings) {
    uint32_t first = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        for (int s = 0; s <= kSegments; ++s) {
            float u = static_cast<float>(s) / kSegments;
            float angle = u * glm::two_pi<float>();
            glm::vec3 radial(std::sin(angle), 0, std::cos(angle));
            uint32_t index =
                b.vertex(radial * ring.radius + glm::vec3(0, ring.y, 0),
                         radial * ring.normal_radial + glm::vec3(0, ring.normal_y, 0), {u, ring.v});
            if (r == 0 && s == 0) first = index;
        }
    }
    // Rings lie one after another, 33 vertices each, so a + stride is the same angle on the next
    // ring: with first = 0, r = 1 and s = 2, the quad is 35, 36, 69, 68.
    const uint32_t stride = kSegments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s < kSegments; ++s) {
            uint32_t a = first + static_cast<uint32_t>(r) * stride + s;
            b.quad(a, a + 1, a + stride + 1, a + stride);
        }
    }
}

// A hemisphere's rings from its pole to its equator; `sign` +1 for the top, -1 for the bottom.
void hemisphere_rings(std::vector<Ring>& rings, float centre_y, float sign, float v_pole,
                      float v_equator, bool pole_first) {
    const int steps = kSegments / 4;
    std::vector<Ring> half;
    for (int i = 0; i <= steps; ++i) {
        float theta = static_cast<float>(i) / steps * glm::half_pi<float>();
        float t = static_cast<float>(i) / steps;
        half.push_back({0.5f * std::sin(theta), centre_y + sign * 0.5f * std::cos(theta),
                        std::sin(theta), sign * std::cos(theta),
                        v_pole + (v_equator - v_pole) * t});
    }
    if (!pole_first) std::reverse(half.begin(), half.end());
    rings.insert(rings.end(), half.begin(), half.end());
}

void disc(Builder& b, float y, float normal_y) {
    uint32_t centre = b.vertex({0, y, 0}, {0, normal_y, 0}, {0.5f, 0.5f});
    uint32_t first = 0;
    for (int s = 0; s <= kSegments; ++s) {
        float angle = static_cast<float>(s) / kSegments * glm::two_pi<float>();
        float x = 0.5f * std::sin(angle), z = 0.5f * std::cos(angle);
        // Seen from outside, image up is +z and image right is +x on top, -x underneath.
        uint32_t index = b.vertex({x, y, z}, {0, normal_y, 0}, {0.5f + x * normal_y, 0.5f + z});
        if (s == 0) first = index;
    }
    for (uint32_t s = 0; s < kSegments; ++s) b.triangle(centre, first + s, first + s + 1);
}

MeshData cube() {
    struct Face {
        glm::vec3 normal, right, up;
    };
    // Right and up are as seen by a viewer facing the side from outside, so images read upright.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    Builder b;
    for (const Face& f : faces) {
        uint32_t corner[4];
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            glm::vec3 p = f.normal * 0.5f + f.right * (uv[i].x - 0.5f) + f.up * (uv[i].y - 0.5f);
            corner[i] = b.vertex(p, f.normal, uv[i]);
        }
        b.quad(corner[0], corner[1], corner[2], corner[3]);
    }
    return b.take();
}

MeshData sphere() {
    Builder b;
    std::vector<Ring> rings;
    hemisphere_rings(rings, 0, 1, 1, 0.5f, true);
    // Both halves carry the equator ring; one is removed, leaving 17 rings from v = 1 at the top
    // to v = 0 at the bottom.
    rings.pop_back();
    hemisphere_rings(rings, 0, -1, 0, 0.5f, false);
    lathe(b, rings);
    return b.take();
}

// The wall's rings have purely radial normals and the discs bring their own vertices, which keeps
// the rims sharp under lighting.
MeshData cylinder() {
    Builder b;
    lathe(b, {{0.5f, 1, 1, 0, 1}, {0.5f, -1, 1, 0, 0}});
    disc(b, 1, 1);
    disc(b, -1, -1);
    return b.take();
}

MeshData capsule() {
    // Texture v runs over the whole height: the caps take a quarter each.
    Builder b;
    std::vector<Ring> rings;
    // Both equator rings stay here: the quads between y = 0.5 and y = -0.5 are the straight wall.
    hemisphere_rings(rings, 0.5f, 1, 1, 0.75f, true);
    hemisphere_rings(rings, -0.5f, -1, 0, 0.25f, false);
    lathe(b, rings);
    return b.take();
}

MeshData plane() {
    Builder b;
    uint32_t c[4];
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        c[i] = b.vertex({uv[i].x * 10 - 5, 0, uv[i].y * 10 - 5}, {0, 1, 0}, uv[i]);
    b.quad(c[0], c[1], c[2], c[3]);
    return b.take();
}

MeshData quad() {
    Builder b;
    uint32_t c[4];
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        c[i] = b.vertex({uv[i].x - 0.5f, uv[i].y - 0.5f, 0}, {0, 0, -1}, uv[i]);
    b.quad(c[0], c[1], c[2], c[3]);
    return b.take();
}

}  // namespace

MeshData build_mesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Cube:
            return cube();
        case MeshShape::Sphere:
            return sphere();
        case MeshShape::Cylinder:
            return cylinder();
        case MeshShape::Capsule:
            return capsule();
        case MeshShape::Plane:
            return plane();
        case MeshShape::Quad:
            return quad();
    }
    return cube();
}

float mesh_bounding_radius(MeshShape shape) {
    switch (shape) {
        case MeshShape::Cube:
            return std::sqrt(0.75f);
        case MeshShape::Sphere:
            return 0.5f;
        case MeshShape::Cylinder:
            return std::sqrt(1.25f);
        case MeshShape::Capsule:
            return 1.0f;
        case MeshShape::Plane:
            return std::sqrt(50.0f);
        case MeshShape::Quad:
            return std::sqrt(0.5f);
    }
    return 1.0f;
}

}  // namespace engine::render
