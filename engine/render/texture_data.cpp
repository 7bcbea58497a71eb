#include "engine/render/texture_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {
namespace {

struct Canvas {
    Image image;

    Canvas(int w, int h) {
        image.width = w;
        image.height = h;
        image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    }
    // Components 0..1.
    void set(int x, int y, glm::vec4 c) {
        uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
    }
    template <class F>
    void fill(F&& colour_at) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) set(x, y, colour_at(x, y));
    }
};

glm::vec4 rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise that repeats every `period` lattice cells, so tiled textures have no seams.
float periodic_noise(float x, float y, int period_x, int period_y, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto lattice = [&](int ix, int iy) {
        uint32_t wx = static_cast<uint32_t>(((ix % period_x) + period_x) % period_x);
        uint32_t wy = static_cast<uint32_t>(((iy % period_y) + period_y) % period_y);
        return static_cast<float>(hash(wx, wy, seed) & 0xffff) / 65535.0f;
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = glm::mix(lattice(x0, y0), lattice(x0 + 1, y0), sx);
    float bottom = glm::mix(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), sx);
    return glm::mix(top, bottom, sy);
}

// Fractal noise over a square texture of `size` pixels, 0..1, tiling.
float fbm(int x, int y, int size, int base_period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    int period = base_period;
    for (int o = 0; o < octaves; ++o) {
        float scale = static_cast<float>(period) / size;
        sum += amplitude * periodic_noise(x * scale, y * scale, period, period, seed + o);
        weight += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / weight;
}

Image white() {
    Canvas c(4, 4);
    return c.image;
}

Image checker() {
    Canvas c(64, 64);
    c.fill([](int x, int y) {
        return ((x / 8 + y / 8) % 2 == 0) ? rgb(235, 235, 235) : rgb(150, 150, 150);
    });
    return c.image;
}

Image ring_board() {
    const int size = 512;
    const float radius = size / 2.0f;
    const glm::vec4 ring_colours[5] = {rgb(245, 245, 240), rgb(25, 25, 25), rgb(20, 130, 215),
                                       rgb(225, 35, 30), rgb(255, 215, 0)};
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
        float r = std::sqrt(dx * dx + dy * dy) / radius;  // 0 centre .. 1 outer edge
        // Ring 0 is the outermost.
        int ring = std::clamp(static_cast<int>((1 - r) * 10), 0, 9);
        glm::vec4 colour = ring_colours[ring / 2];
        // Thin lines on the ring borders: dark on light rings, light on the black ones.
        float border = std::abs(r * 10 - std::round(r * 10)) * radius / 10;  // pixels to a border
        float line = 1 - std::clamp(border - 0.6f, 0.0f, 1.0f);
        glm::vec4 line_colour = ring / 2 == 1 ? rgb(200, 200, 200) : rgb(40, 40, 40);
        colour = glm::mix(colour, line_colour, line * 0.8f);
        // Anti-aliased outer edge; the colour outside stays light so filtering leaves no halo.
        float edge_px = (1 - r) * radius;
        colour.w = std::clamp(edge_px + 0.5f, 0.0f, 1.0f);
        if (r > 1) colour = rgb(245, 245, 240, colour.w);
        return colour;
    });
    return c.image;
}

Image ground_grass() {
    const int size = 256;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float n = fbm(x, y, size, 4, 5, 11);
        float fine = periodic_noise(x * 0.5f, y * 0.5f, size / 2, size / 2, 12);
        glm::vec4 dark = rgb(58, 92, 34), light = rgb(112, 148, 58), soil = rgb(110, 90, 55);
        glm::vec4 colour =
            glm::mix(dark, light, std::clamp(n * 1.4f - 0.2f + fine * 0.25f, 0.0f, 1.0f));
        float patches = fbm(x, y, size, 2, 3, 13);
        return glm::mix(colour, soil, std::clamp((patches - 0.62f) * 3, 0.0f, 0.6f));
    });
    return c.image;
}

Image wood() {
    const int size = 256;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        // Grain runs along u (x); rows are bent by low-frequency noise.
        float bend = fbm(x, y, size, 2, 2, 21) * 6;
        float grain =
            0.5f + 0.5f * std::sin((y / static_cast<float>(size) * 24 + bend) * 6.2831853f);
        float fibre = periodic_noise(x * (16.0f / size), y * 0.5f, 16, size / 2, 22);
        float t = std::clamp(grain * 0.7f + fibre * 0.3f, 0.0f, 1.0f);
        return glm::mix(rgb(96, 60, 32), rgb(160, 112, 64), t);
    });
    return c.image;
}

Image concrete() {
    const int size = 256;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float n = fbm(x, y, size, 8, 5, 31);
        float speck = (hash(x, y, 32) & 0xff) / 255.0f;
        float v = 0.45f + n * 0.3f + (speck - 0.5f) * 0.08f;
        return glm::vec4(v, v, v * 0.97f, 1);
    });
    return c.image;
}

Image camo() {
    const int size = 256;
    const glm::vec4 tones[4] = {rgb(62, 72, 40), rgb(96, 104, 60), rgb(126, 116, 80),
                                rgb(40, 42, 30)};
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float a = fbm(x, y, size, 4, 3, 41), b = fbm(x, y, size, 4, 3, 42);
        int tone = a > 0.55f ? (b > 0.5f ? 3 : 2) : (b > 0.55f ? 1 : 0);
        return tones[tone];
    });
    return c.image;
}

Image crosshair() {
    const int size = 512;
    const float half = size / 2.0f;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float dx = x + 0.5f - half, dy = y + 0.5f - half;
        float r = std::sqrt(dx * dx + dy * dy);
        float ax = std::abs(dx), ay = std::abs(dy);
        // Thick posts from the edge in, a fine cross in the middle.
        float thickness = r > half * 0.55f ? 5.0f : 1.2f;
        float coverage = 0;
        if (r < half) {
            coverage = std::max(std::clamp(thickness - ax + 0.5f, 0.0f, 1.0f),
                                std::clamp(thickness - ay + 0.5f, 0.0f, 1.0f));
            // Mil-dots along both fine lines.
            for (int i = 1; i <= 4; ++i) {
                float at = half * 0.11f * i;
                for (float cx : {at, -at}) {
                    float d1 = std::sqrt((dx - cx) * (dx - cx) + dy * dy);
                    float d2 = std::sqrt(dx * dx + (dy - cx) * (dy - cx));
                    coverage = std::max(coverage, std::clamp(3.5f - std::min(d1, d2), 0.0f, 1.0f));
                }
            }
        }
        return glm::vec4(0, 0, 0, coverage);
    });
    return c.image;
}

Image scope_mask() {
    const int size = 512;
    const float half = size / 2.0f;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float dx = x + 0.5f - half, dy = y + 0.5f - half;
        float r = std::sqrt(dx * dx + dy * dy) / half;
        // A dark rim shading into the lens edge.
        float alpha = std::clamp((r - 0.9f) / 0.1f, 0.0f, 1.0f);
        return glm::vec4(0, 0, 0, alpha * alpha * (3 - 2 * alpha));
    });
    return c.image;
}

Image circle() {
    const int size = 128;
    const float half = size / 2.0f;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float dx = x + 0.5f - half, dy = y + 0.5f - half;
        float edge = half - std::sqrt(dx * dx + dy * dy);
        return glm::vec4(1, 1, 1, std::clamp(edge / 1.5f, 0.0f, 1.0f));
    });
    return c.image;
}

// A toggle switch, 128 x 64: a rounded track (green when on, grey when off) with a white
// knob at the right end when on, the left end when off.
Image toggle(bool on) {
    const int w = 128, h = 64;
    const float r = h / 2.0f;
    Canvas c(w, h);
    const glm::vec3 track = on ? glm::vec3(0.25f, 0.72f, 0.35f) : glm::vec3(0.45f, 0.47f, 0.5f);
    const float knob_x = on ? w - r : r;
    c.fill([&](int x, int y) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Distance outside the track (a segment between the two end centres, widened by r).
        const float sx = std::clamp(px, r, w - r);
        const float track_edge = r - std::hypot(px - sx, py - r);
        const float knob_edge = r - 6 - std::hypot(px - knob_x, py - r);
        const float a = std::clamp(track_edge / 1.5f, 0.0f, 1.0f);
        const float k = std::clamp(knob_edge / 1.5f, 0.0f, 1.0f);
        return glm::vec4(track * (1 - k) + glm::vec3(1) * k, a);
    });
    return c.image;
}
Image switch_on() {
    return toggle(true);
}
Image switch_off() {
    return toggle(false);
}

// Four corner brackets on transparent, red with a dark rim so they read on sky and ground alike:
// a frame that marks what it surrounds and leaves it in view.
Image lock_frame() {
    const int size = 128;
    const float arm = size * 0.3f, thick = 7, rim = 2;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        // Distances from the nearest corner along both edges.
        const float px = std::min(x + 0.5f, size - x - 0.5f);
        const float py = std::min(y + 0.5f, size - y - 0.5f);
        const bool along_x = py < thick + rim && px < arm + rim;
        const bool along_y = px < thick + rim && py < arm + rim;
        if (!along_x && !along_y) return glm::vec4(0);
        const bool core = (py < thick && px < arm) || (px < thick && py < arm);
        return core ? glm::vec4(1, 0.22f, 0.12f, 1) : glm::vec4(0.1f, 0.02f, 0.02f, 0.8f);
    });
    return c.image;
}

// Cloud density in alpha over white, for the sky: tiling, mostly clear with soft puffs.
Image clouds() {
    const int size = 256;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        float n = fbm(x, y, size, 4, 6, 51);
        // Fractal noise gathers near one half; spread it so puffs reach full density.
        return glm::vec4(1, 1, 1, std::clamp((n - 0.42f) * 2.6f, 0.0f, 1.0f));
    });
    return c.image;
}

// White edges fading to a clear centre: a screen-wide overlay tinted by its colour (the
// damage flash) frames the view instead of hiding it.
Image vignette() {
    const int size = 256;
    const float half = size / 2.0f;
    Canvas c(size, size);
    c.fill([&](int x, int y) {
        const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
        const float t = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.45f) / 0.75f, 0.0f, 1.0f);
        return glm::vec4(1, 1, 1, t * t * (3 - 2 * t));
    });
    return c.image;
}

struct Builtin {
    const char* name;
    Image (*make)();
};

const Builtin kBuiltins[] = {
    {"white", white},
    {"checker", checker},
    {"ring_board", ring_board},
    {"ground_grass", ground_grass},
    {"wood", wood},
    {"concrete", concrete},
    {"camo", camo},
    {"crosshair", crosshair},
    {"scope_mask", scope_mask},
    {"lock_frame", lock_frame},
    {"circle", circle},
    {"clouds", clouds},
    {"switch_on", switch_on},
    {"switch_off", switch_off},
    {"vignette", vignette},
};

}  // namespace

const std::vector<std::string>& builtin_texture_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Builtin& b : kBuiltins) out.emplace_back(b.name);
        return out;
    }();
    return names;
}

Image make_builtin_texture(std::string_view name) {
    for (const Builtin& b : kBuiltins)
        if (name == b.name) return b.make();
    return Image{};
}

}  // namespace engine::render
