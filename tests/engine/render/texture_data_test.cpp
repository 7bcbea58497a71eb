#include "engine/render/texture_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace test {
namespace {

using engine::render::Image;

struct Rgba {
    int r, g, b, a;
};

Rgba at(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(TextureData, EveryBuiltinIsBuilt) {
    for (const std::string& name : engine::render::builtin_texture_names()) {
        Image image = engine::render::make_builtin_texture(name);
        EXPECT_FALSE(image.empty()) << name;
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4)
            << name;
    }
    EXPECT_TRUE(engine::render::make_builtin_texture("no_such_texture").empty());
}

// A marker framing a target leaves the target in view: clear across its middle, solid only at
// the corners.
TEST(TextureData, LockFrameMarksItsCornersAndLeavesTheMiddleClear) {
    Image frame = engine::render::make_builtin_texture("lock_frame");
    ASSERT_FALSE(frame.empty());
    const int w = frame.width, h = frame.height;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) ASSERT_EQ(at(frame, x, y).a, 0) << x << "," << y;
    const std::pair<int, int> corners[] = {{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}};
    for (auto [x, y] : corners) EXPECT_EQ(at(frame, x, y).a, 255) << x << "," << y;
    EXPECT_EQ(at(frame, w / 2, 2).a, 0);  // brackets, not a box
}

// The board's colours from the outermost ring (1) to the centre (10), sampled mid-ring along
// the horizontal through the centre.
TEST(TextureData, RingBoardHasTenArcheryRings) {
    Image board = engine::render::make_builtin_texture("ring_board");
    ASSERT_FALSE(board.empty());
    const float radius = board.width / 2.0f;
    enum Colour { White, Black, Blue, Red, Yellow };
    const Colour expected[10] = {White, White, Black, Black, Blue, Blue, Red, Red, Yellow, Yellow};
    for (int ring = 1; ring <= 10; ++ring) {
        SCOPED_TRACE(ring);
        float r = (10 - ring + 0.5f) / 10.0f * radius;
        Rgba c = at(board, static_cast<int>(radius + r), board.height / 2);
        EXPECT_EQ(c.a, 255);
        switch (expected[ring - 1]) {
            case White:
                EXPECT_TRUE(c.r > 220 && c.g > 220 && c.b > 220);
                break;
            case Black:
                EXPECT_TRUE(c.r < 50 && c.g < 50 && c.b < 50);
                break;
            case Blue:
                EXPECT_TRUE(c.b > 180 && c.r < 60);
                break;
            case Red:
                EXPECT_TRUE(c.r > 200 && c.g < 60 && c.b < 60);
                break;
            case Yellow:
                EXPECT_TRUE(c.r > 230 && c.g > 190 && c.b < 40);
                break;
        }
    }
    // Round: nothing shows outside the outer ring.
    EXPECT_EQ(at(board, 0, 0).a, 0);
    EXPECT_EQ(at(board, board.width - 1, board.height - 1).a, 0);
}

// Tiled textures must not show a seam: the jump across the wrap edge is no bigger than the
// usual step between neighbouring columns and rows.
TEST(TextureData, TilingTexturesWrapWithoutSeams) {
    for (const char* name : {"ground_grass", "wood", "concrete", "camo"}) {
        SCOPED_TRACE(name);
        Image image = engine::render::make_builtin_texture(name);
        auto step = [&](int x0, int y0, int x1, int y1) {
            Rgba a = at(image, x0, y0), b = at(image, x1, y1);
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        double inner = 0, across = 0;
        int w = image.width, h = image.height;
        for (int i = 0; i < h; ++i) {
            inner += step(w / 2, i, w / 2 + 1, i);
            across += step(w - 1, i, 0, i);
        }
        for (int i = 0; i < w; ++i) {
            inner += step(i, h / 2, i, h / 2 + 1);
            across += step(i, h - 1, i, 0);
        }
        EXPECT_LE(across, inner * 3 + 2.0 * (w + h));
    }
}

}  // namespace
}  // namespace test
