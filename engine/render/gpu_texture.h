#pragma once
// A texture on the GPU and what the renderer knows of its texels, to skip work they make
// invisible. Needs a current GL context.
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace engine::render {

struct Texture {
    unsigned int id = 0;  // the GL name
    int width = 0, height = 0;
    // Some texel is below half alpha, so opaque draws with it need the discarding shader.
    bool has_cutout = false;
    // Every texel is opaque white: drawing with it is drawing the plain colour.
    bool all_white = false;
    // Every texel is fully opaque.
    bool opaque = false;
    bool repeat = false;
    // For large textures, as fractions of the image (left, top, right, bottom; top row first):
    // the parts that are not fully clear (empty means draw it whole), and those fully opaque.
    std::vector<glm::vec4> visible_parts, opaque_parts;
};

// Uploads rows top first so that texture v = 1 is the image's top row, as the meshes expect;
// mipmapped, repeating or clamped at the edges.
Texture upload_texture(int width, int height, const uint8_t* rgba, bool repeat);

}  // namespace engine::render
