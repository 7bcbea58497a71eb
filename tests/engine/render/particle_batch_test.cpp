// Particle sprites and turned UI rects on a real GL context: where they land, how they blend,
// what hides them, and how many draw calls a batch costs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "tests/engine/render/gl_fixture.h"

namespace test {
namespace {

using engine::render::MeshShape;
using engine::render::ParticleSprite;
using engine::render::ScenePass;
using engine::render::UiItem;

// Bounding box of the lit pixels.
struct Lit {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    glm::vec2 centre() const { return {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f}; }
};

Lit lit(const Pixels& p) {
    Lit b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const glm::ivec4 c = p.at(x, y);
            if (c.x + c.y + c.z <= 60) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

ParticleSprite sprite(glm::vec3 at, float size, glm::vec4 colour, bool additive) {
    ParticleSprite s;
    s.position = at;
    s.size = size;
    s.color = colour;
    s.additive = additive;
    return s;
}

TEST_F(GlTest, SpritesFaceTheCameraBlendByModeAndHideBehindMeshes) {
    ScenePass pass = black_pass();
    // A red wall at 10 with a green additive sprite and a blue alpha sprite before it, on the
    // left and right; a white sprite behind the wall; one more of each blend further out.
    pass.items.push_back(item(MeshShape::Cube, {0, 0, 10}, {20, 20, 1}, {1, 0, 0, 1}));
    pass.particles.push_back(sprite({-1.5f, 0, 6}, 1.5f, {0, 1, 0, 1}, true));
    pass.particles.push_back(sprite({1.5f, 0, 6}, 1.5f, {0, 0, 1, 0.5f}, false));
    pass.particles.push_back(sprite({0, 1.5f, 12}, 1.5f, {1, 1, 1, 1}, false));
    pass.particles.push_back(sprite({-1.5f, -1.5f, 8}, 0.5f, {0, 1, 0, 1}, true));
    pass.particles.push_back(sprite({1.5f, -1.5f, 8}, 0.5f, {0, 0, 1, 1}, false));
    const Pixels p = draw(frame_of({pass}));
    EXPECT_EQ(renderer.stats().draw_calls, 1 + 2);  // the wall, then one batch per blend

    auto centre_of = [&](glm::vec3 world) {
        glm::vec3 s;
        engine::render::CameraView cam;
        EXPECT_TRUE(engine::render::world_to_screen(cam, frame_w, frame_h, world, s));
        return p.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const glm::ivec4 added = centre_of({-1.5f, 0, 6});
    EXPECT_GT(added.x, 230);  // the wall's red stays under additive green
    EXPECT_GT(added.y, 200);
    const glm::ivec4 mixed = centre_of({1.5f, 0, 6});
    EXPECT_NEAR(mixed.x, 128, 10);  // half red, half blue
    EXPECT_NEAR(mixed.z, 128, 10);
    EXPECT_EQ(centre_of({0, 1.5f, 12}), glm::ivec4(255, 0, 0, 255));  // behind the wall
    // Soft round sprites: the corner of a sprite's square shows the wall.
    EXPECT_EQ(centre_of({-1.5f + 0.7f, 0.7f, 6}), glm::ivec4(255, 0, 0, 255));
}

TEST_F(GlTest, AStretchedSpriteIsAStreakFromTailToHead) {
    ScenePass pass = black_pass();
    ParticleSprite s = sprite({2, 0, 8}, 0.3f, glm::vec4(1), true);
    s.stretch = {4, 0, 0};  // tail at x = -2
    pass.particles.push_back(s);
    const Lit streak = lit(draw(frame_of({pass})));
    EXPECT_GT(streak.x1 - streak.x0, 6 * (streak.y1 - streak.y0));
    EXPECT_NEAR(streak.centre().x, frame_w / 2.0f, 3);
    EXPECT_NEAR(streak.centre().y, frame_h / 2.0f, 3);
}

TEST_F(GlTest, TurnedUiRectsRotateCounterClockwiseAboutTheirPivot) {
    UiItem bar;
    bar.rect = {60, 110, 200, 20};  // wide and flat, centred on (160, 120)
    bar.color = glm::vec4(1);
    bar.pivot = {160, 120};
    struct Case {
        float degrees;
        bool tall;
    };
    for (const Case& c : {Case{0, false}, Case{90, true}, Case{-90, true}, Case{180, false}}) {
        SCOPED_TRACE(c.degrees);
        bar.rotation = c.degrees;
        const Lit b = lit(draw(frame_of({}, {bar})));
        EXPECT_EQ(b.y1 - b.y0 > b.x1 - b.x0, c.tall);
        EXPECT_NEAR(b.centre().x, 160, 1.5);
        EXPECT_NEAR(b.centre().y, 120, 1.5);
    }
    // About the left end instead: a quarter turn counter-clockwise points the bar up.
    bar.rect = {60, 110, 100, 20};
    bar.pivot = {60, 120};
    bar.rotation = 90;
    const Lit up = lit(draw(frame_of({}, {bar})));
    EXPECT_NEAR(up.centre().x, 60, 1.5);
    EXPECT_NEAR(up.centre().y, 70, 1.5);
}

}  // namespace
}  // namespace test
