#include "engine/render/gpu_texture.h"

#include <algorithm>

#include "engine/render/gl.h"

namespace engine::render {
namespace {

// Large textures are split into a grid of cells to find where bilinear sampling can give any
// alpha at all, or only full alpha (a cell and a one-texel border around it). A full-screen
// overlay such as a scope mask or reticle is mostly clear or opaque, and a software rasteriser
// pays for every pixel of a blended quad and of the scene under it.
constexpr int kCells = 16;
constexpr int kMinCellTextureSize = 128;

// Rectangles (left, top, right, bottom as fractions of the image, top row first) covering the
// cells where `keep(cx, cy)` holds; a run equal to one in the row above extends it downwards.
template <class Keep>
std::vector<glm::vec4> cell_runs(Keep keep) {
    std::vector<glm::vec4> parts;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells;) {
            if (!keep(cx, cy)) {
                ++cx;
                continue;
            }
            int end = cx + 1;
            while (end < kCells && keep(end, cy)) ++end;
            glm::vec4 part(static_cast<float>(cx) / kCells, static_cast<float>(cy) / kCells,
                           static_cast<float>(end) / kCells, static_cast<float>(cy + 1) / kCells);
            auto above = std::find_if(parts.begin(), parts.end(), [&](const glm::vec4& p) {
                return p.x == part.x && p.z == part.z && p.w == part.y;
            });
            if (above != parts.end())
                above->w = part.w;
            else
                parts.push_back(part);
            cx = end;
        }
    }
    return parts;
}

// Fills the texture's visible and opaque parts.
void find_parts(Texture& t, const uint8_t* rgba) {
    const int w = t.width, h = t.height;
    if (w < kMinCellTextureSize || h < kMinCellTextureSize) return;
    auto edge = [](int cell, int size) { return cell * size / kCells; };
    // Whether every texel that bilinear sampling inside the cell reads has alpha in [lo, hi];
    // `wrapped` answers for cells of a repeating texture that read across its edges.
    auto cell_alpha = [&](int cx, int cy, int lo, int hi, bool wrapped) {
        int x0 = edge(cx, w) - 1, x1 = edge(cx + 1, w) + 1;
        int y0 = edge(cy, h) - 1, y1 = edge(cy + 1, h) + 1;
        if (t.repeat && (x0 < 0 || y0 < 0 || x1 > w || y1 > h)) return wrapped;
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
                const int a = rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
                if (a < lo || a > hi) return false;
            }
        return true;
    };
    bool any_clear = false;
    t.visible_parts = cell_runs([&](int cx, int cy) {
        const bool clear = cell_alpha(cx, cy, 0, 0, false);
        any_clear = any_clear || clear;
        return !clear;
    });
    if (!any_clear)
        t.visible_parts.clear();
    else if (t.visible_parts.empty())
        t.visible_parts.push_back(glm::vec4(0));  // all clear: one part of no width
    t.opaque_parts = cell_runs([&](int cx, int cy) { return cell_alpha(cx, cy, 255, 255, false); });
}

}  // namespace

Texture upload_texture(int width, int height, const uint8_t* rgba, bool repeat) {
    std::vector<uint8_t> flipped(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    Texture t;
    t.width = width;
    t.height = height;
    t.repeat = repeat;
    find_parts(t, rgba);
    t.all_white = true;
    t.opaque = true;
    for (std::size_t i = 0; i < flipped.size(); i += 4) {
        t.opaque = t.opaque && flipped[i + 3] == 255;
        t.has_cutout = t.has_cutout || flipped[i + 3] < 128;
        t.all_white =
            t.all_white && (flipped[i] & flipped[i + 1] & flipped[i + 2] & flipped[i + 3]) == 255;
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

}  // namespace engine::render
