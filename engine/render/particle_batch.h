#pragma once
// Draws a pass's particle sprites as camera-facing quads built on the CPU into one stream
// buffer: one draw call for the alpha-blended sprites (sorted back to front), one for the
// additive ones. Depth-tested against the pass's meshes, never writing depth. Needs the
// renderer's GL context; GLES 3.0 / WebGL 2 features only.
#include <cstdint>
#include <vector>

#include "engine/render/render_types.h"

namespace engine::render {

class ParticleBatch {
  public:
    ParticleBatch() = default;
    ~ParticleBatch() = default;
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    bool init();
    void release();
    // Draws into the viewport and scissor the pass left set; returns the draw calls made.
    int draw(const ScenePass& pass, int frame_width, int frame_height);

    // Sprites beyond this many in one pass are not drawn (the emitters' pools bound it
    // long before).
    static constexpr std::size_t kMaxSprites = 8192;

  private:
    struct Vertex {
        float position[3];
        float corner[2];
        float color[4];
    };
    void build(const ScenePass& pass, bool additive, std::vector<Vertex>& out) const;
    int submit(const std::vector<Vertex>& vertices);

    uint32_t program_ = 0, vao_ = 0, vbo_ = 0;
    int u_view_proj_ = -1, u_camera_ = -1, u_fog_color_ = -1, u_fog_density_ = -1, u_additive_ = -1;
    std::vector<Vertex> scratch_;
};

}  // namespace engine::render
