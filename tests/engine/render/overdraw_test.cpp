// The renderer leaves out work it can prove invisible: 3D pixels under opaque UI, clear parts of
// large overlays, discards for textures without holes. Each shortcut must leave the picture as
// drawing everything would.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/engine/render/gl_fixture.h"

namespace test {
namespace {

using engine::render::DrawItem;
using engine::render::FillMode;
using engine::render::MeshShape;
using engine::render::ScenePass;
using engine::render::UiItem;

UiItem rect(glm::vec4 r, glm::vec4 colour, const std::string& texture = "") {
    UiItem u;
    u.rect = r;
    u.color = colour;
    u.texture = texture;
    return u;
}

// A pass whose sky covers the whole frame.
ScenePass sky_pass() {
    ScenePass pass;
    pass.camera.rotation = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));
    return pass;
}

// Bluish: neither black nor the white the cases draw with.
bool shows_sky(glm::ivec4 c) {
    return c.z > 60 && c.z > c.x + 15;
}

TEST_F(GlTest, TheSceneIsHiddenOnlyWhereOpaqueUiCoversIt) {
    const glm::vec4 black(0, 0, 0, 1);
    struct Case {
        const char* name;
        std::vector<UiItem> bars;
        std::vector<std::pair<glm::ivec2, bool>> probes;  // window pixel, shows the sky?
    } cases[] = {
        {"opaque side bar",
         {rect({0, 0, 80, 240}, black)},
         {{{40, 120}, false}, {{81, 120}, true}}},
        {"bars on both sides",
         {rect({240, 0, 80, 240}, black), rect({0, 0, 80, 240}, black)},
         {{{280, 120}, false}, {{40, 120}, false}, {{200, 120}, true}}},
        {"translucent bar", {rect({0, 0, 80, 240}, {0, 0, 0, 0.5f})}, {{{40, 120}, true}}},
        {"bar not the full height", {rect({0, 0, 80, 120}, black)}, {{{40, 200}, true}}},
        // The circle's corners are clear: the scene shows there.
        {"textured with clear texels",
         {rect({0, 0, 240, 240}, black, "circle")},
         {{{2, 2}, true}, {{120, 120}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels p = draw(frame_of({sky_pass()}, c.bars));
        for (auto [at, sky] : c.probes)
            EXPECT_EQ(shows_sky(p.at(at.x, at.y)), sky) << at.x << "," << at.y;
    }
}

class LargeOverlay : public GlTest {
  protected:
    LargeOverlay() {
        frame_w = 640;
        frame_h = 480;
    }
};

// A 256x256 overlay, clear but for a thin ring, a one-texel dot and a solid corner: drawn in
// its visible parts, it must come out as the whole quad (a full horizontal fill draws
// the whole quad).
TEST_F(LargeOverlay, DrawsTheSameInPartsAsWhole) {
    const int size = 256;
    std::vector<uint8_t> rgba(size * size * 4, 0);
    auto set = [&](int x, int y, uint8_t a) {
        uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
        p[0] = 250, p[1] = 200, p[2] = 20, p[3] = a;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = glm::length(glm::vec2(x - 128, y - 128));
            if (r > 100 && r < 103) set(x, y, 255);
            if (x >= 224 && y >= 224) set(x, y, 255);
        }
    set(47, 160, 180);  // at a cell's edge
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeating" : "clamped");
        ASSERT_TRUE(renderer.register_texture("overlay", size, size, rgba, repeat));
        UiItem parts = rect({37.5f, 10, 420, 460}, glm::vec4(1), "overlay");
        UiItem whole = parts;
        whole.fill = FillMode::Horizontal;
        whole.fill_amount = 1;
        Pixels a = draw(frame_of({sky_pass()}, {parts}));
        const int part_calls = renderer.stats().draw_calls;
        Pixels b = draw(frame_of({sky_pass()}, {whole}));
        EXPECT_GT(part_calls, renderer.stats().draw_calls) << "the overlay was not split";
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        // Where two parts meet, texture coordinates are interpolated from other corners and
        // may round a level differently; anything more is a part left out.
        int worst = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i)
            worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
        EXPECT_LE(worst, 3);
    }
}

// An opaque textured mesh: texels below half alpha are holes that show what lies behind; a
// texture with none hides it all.
TEST_F(GlTest, OpaqueMeshesCutOutOnlyTheirTexturesHoles) {
    std::vector<uint8_t> holes(8 * 8 * 4, 255), solid(8 * 8 * 4, 255);
    for (int i = 0; i < 64; ++i)
        if ((i % 8 + i / 8) % 2) holes[i * 4 + 3] = 0;
    for (int i = 0; i < 64; ++i) solid[i * 4 + 3] = 200;  // translucent texels, yet no holes
    ASSERT_TRUE(renderer.register_texture("holes", 8, 8, holes, false));
    ASSERT_TRUE(renderer.register_texture("solid", 8, 8, solid, false));
    for (const char* texture : {"holes", "solid"}) {
        SCOPED_TRACE(texture);
        ScenePass pass = black_pass();
        DrawItem front = item(MeshShape::Quad, {0, 0, 2}, glm::vec3(3), glm::vec4(1));
        front.material.texture = texture;
        pass.items = {front, item(MeshShape::Quad, {0, 0, 4}, glm::vec3(20), {1, 0, 0, 1})};
        Pixels p = draw(frame_of({pass}));
        int red = 0, white = 0;
        for (int y = 100; y < 140; ++y)
            for (int x = 140; x < 180; ++x) {
                const glm::ivec4 c = p.at(x, y);
                red += c.x > 200 && c.y < 50;
                white += c.x > 200 && c.y > 200;
            }
        EXPECT_GT(white, 100);
        if (std::string(texture) == "holes")
            EXPECT_GT(red, 100) << "the holes hide what is behind";
        else
            EXPECT_EQ(red, 0);
    }
}

// A second camera that keeps the colour (a gun view) paints its opaque meshes over the first
// pass; only what it really paints may hide the first pass.
TEST_F(GlTest, ALaterPassHidesTheEarlierOneOnlyWhereItPaints) {
    struct Case {
        const char* name;
        DrawItem item;
        float far_plane;
        std::vector<std::pair<glm::ivec2, bool>> probes;  // window pixel, shows the sky?
    } cases[] = {
        {"opaque quad",
         item(MeshShape::Quad, {0, 0, 2}, glm::vec3(1), glm::vec4(1)),
         100,
         {{{160, 120}, false}, {{5, 5}, true}}},
        {"translucent quad",
         item(MeshShape::Quad, {0, 0, 2}, glm::vec3(1), {1, 1, 1, 0.5f}),
         100,
         {{{160, 120}, true}}},
        // A floor from under the camera to 10 m, cut by the far plane at 6 m: beyond the cut
        // the first pass shows.
        {"floor cut by the far plane",
         item(MeshShape::Plane, {0, -1, 5}, glm::vec3(1), glm::vec4(1)),
         6,
         {{{160, 150}, true}, {{160, 200}, false}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.item.material.transparent = c.item.material.color.w < 1;
        ScenePass gun = black_pass();
        gun.camera.far_plane = c.far_plane;
        gun.items = {c.item};
        Pixels p = draw(frame_of({sky_pass(), gun}));
        for (auto [at, sky] : c.probes)
            EXPECT_EQ(shows_sky(p.at(at.x, at.y)), sky) << at.x << "," << at.y;
    }
}

}  // namespace
}  // namespace test
