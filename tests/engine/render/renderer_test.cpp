#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "tests/engine/render/gl_fixture.h"

namespace test {
namespace {

using engine::render::DrawItem;
using engine::render::FillMode;
using engine::render::MeshShape;
using engine::render::ScenePass;
using engine::render::TextAlign;
using engine::render::UiItem;

// Bounding box and count of the pixels a predicate picks.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    glm::vec2 centre() const { return {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f}; }
};

Box find(const Pixels& p, const std::function<bool(glm::ivec4)>& pick) {
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (pick(p.at(x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

bool not_black(glm::ivec4 c) {
    return c.x + c.y + c.z > 60;
}
bool magenta(glm::ivec4 c) {
    return c.x > 200 && c.z > 200 && c.y < 40;
}

UiItem ui_text(const std::string& text, glm::vec4 rect, TextAlign align, float px = 32) {
    UiItem u;
    u.kind = UiItem::Kind::Text;
    u.text = text;
    u.rect = rect;
    u.align = align;
    u.font_px = px;
    return u;
}

UiItem ui_rect(glm::vec4 rect, glm::vec4 colour, FillMode fill = FillMode::None, float amount = 1) {
    UiItem u;
    u.rect = rect;
    u.color = colour;
    u.fill = fill;
    u.fill_amount = amount;
    return u;
}

// Where a shape shows on screen follows the left-handed, y-up, z-forward world, and matches the
// camera maths that picking uses.
TEST_F(GlTest, ObjectsAppearWhereTheCameraMathsPutsThem) {
    struct Case {
        const char* name;
        float yaw;
        glm::vec3 position;
        int column;  // -1 left of centre, 0 centre, +1 right
        int row;     // -1 above centre, 0 middle, +1 below
    } cases[] = {
        {"ahead", 0, {0, 0, 10}, 0, 0},
        {"+x is right", 0, {3, 0, 10}, 1, 0},
        {"+y is up", 0, {0, 2.5f, 10}, 0, -1},
        {"yaw +90 looks along +x", 90, {10, 0, 0}, 0, 0},
        {"yaw +90 has +z on its left", 90, {10, 0, 3}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenePass pass = black_pass();
        pass.camera.rotation = glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0));
        pass.items.push_back(item(MeshShape::Sphere, c.position, glm::vec3(1), {1, 0, 1, 1}));
        // Behind the camera: must not show.
        pass.items.push_back(item(MeshShape::Cube, -c.position, glm::vec3(4), {1, 0, 1, 1}));
        Box b = find(draw(frame_of({pass})), magenta);
        ASSERT_GT(b.count, 20);
        glm::vec3 expected;
        ASSERT_TRUE(
            engine::render::world_to_screen(pass.camera, frame_w, frame_h, c.position, expected));
        // Perspective stretches a sphere off-axis a little, so its box centre drifts a pixel or
        // two.
        EXPECT_NEAR(b.centre().x, expected.x, 3.0f);
        EXPECT_NEAR(b.centre().y, expected.y, 3.0f);
        auto side = [](float v, float mid) { return v < mid - 5 ? -1 : v > mid + 5 ? 1 : 0; };
        EXPECT_EQ(side(b.centre().x, frame_w / 2.0f), c.column);
        EXPECT_EQ(side(b.centre().y, frame_h / 2.0f), c.row);
    }
}

// Back faces are culled (a camera inside a cube sees nothing of it) unless the material is
// double sided, and a mirrored model still shows its outside.
TEST_F(GlTest, CullingKeepsOutsidesAndDropsInsides) {
    auto coverage = [&](DrawItem d) {
        ScenePass pass = black_pass();
        pass.items.push_back(d);
        return find(draw(frame_of({pass})), magenta).count;
    };
    const glm::vec4 colour(1, 0, 1, 1);
    EXPECT_EQ(coverage(item(MeshShape::Cube, {0, 0, 0}, glm::vec3(4), colour)), 0);
    DrawItem both = item(MeshShape::Cube, {0, 0, 0}, glm::vec3(4), colour);
    both.material.double_sided = true;
    EXPECT_EQ(coverage(both), frame_w * frame_h);

    // Seen from close by, the near face covers clearly more than the far one would.
    int outside = coverage(item(MeshShape::Cube, {0, 0, 2.5f}, glm::vec3(1.5f), colour));
    int mirrored =
        coverage(item(MeshShape::Cube, {0, 0, 2.5f}, glm::vec3(-1.5f, 1.5f, 1.5f), colour));
    EXPECT_GT(outside, 5000);
    EXPECT_NEAR(mirrored, outside, outside * 0.02);
    // A quad is one-sided: its front faces -z, towards a camera looking along +z.
    EXPECT_GT(coverage(item(MeshShape::Quad, {0, 0, 3}, glm::vec3(1), colour)), 1000);
    DrawItem turned = item(MeshShape::Quad, {0, 0, 3}, glm::vec3(1), colour);
    turned.model = glm::rotate(turned.model, glm::radians(180.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(coverage(turned), 0);
}

// The centre pixel of a face seen head-on, against the shading formula: ambient + sun * N.L,
// a little specular, exp2 fog.
TEST_F(GlTest, LightingAndFogFollowTheirFormulas) {
    struct Case {
        const char* name;
        glm::vec3 sun_direction;
        bool unlit;
        float fog_density;
        float expected;  // 0..1 for every channel of a mid-grey face
    } cases[] = {
        // Sun straight onto the face: 0.5 * (0.3 + 1) + 0.15 specular.
        {"facing the sun", {0, 0, 1}, false, 0, 0.5f * 1.3f + 0.15f},
        {"sun from behind: ambient only", {0, 0, -1}, false, 0, 0.5f * 0.3f},
        {"grazing sun", {1, 0, 0}, false, 0, 0.5f * 0.3f},
        {"unlit ignores the sun", {0, 0, -1}, true, 0, 0.5f},
        // The face is 9.5 away: 0.5 * exp(-(0.08 * 9.5)^2) over black fog.
        {"exp2 fog", {0, 0, -1}, true, 0.08f, 0.5f * std::exp(-(0.08f * 9.5f) * (0.08f * 9.5f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenePass pass = black_pass();
        pass.env.ambient = glm::vec3(0.3f);
        pass.env.sun_direction = c.sun_direction;
        pass.env.fog = c.fog_density > 0;
        pass.env.fog_density = c.fog_density;
        pass.env.fog_color = glm::vec3(0);
        pass.items.push_back(item(MeshShape::Cube, {0, 0, 10}, glm::vec3(1),
                                  glm::vec4(0.5f, 0.5f, 0.5f, 1), c.unlit));
        Pixels p = draw(frame_of({pass}));
        glm::ivec4 centre = p.at(frame_w / 2, frame_h / 2);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(centre[ch], c.expected * 255, 3) << "channel " << ch;
    }
}

// Transparent items blend back to front whatever order they come in, and do not hide each
// other through the depth buffer.
TEST_F(GlTest, TransparentItemsBlendBackToFront) {
    auto layered = [&](bool near_first) {
        ScenePass pass = black_pass();
        pass.items.push_back(item(MeshShape::Cube, {0, 0, 10}, glm::vec3(4), {1, 0, 0, 1}));
        DrawItem green = item(MeshShape::Quad, {0, 0, 7}, glm::vec3(3), {0, 1, 0, 0.5f});
        DrawItem blue = item(MeshShape::Quad, {0, 0, 5}, glm::vec3(3), {0, 0, 1, 0.5f});
        green.material.transparent = blue.material.transparent = true;
        if (near_first) {
            pass.items.push_back(blue);
            pass.items.push_back(green);
        } else {
            pass.items.push_back(green);
            pass.items.push_back(blue);
        }
        return draw(frame_of({pass})).at(frame_w / 2, frame_h / 2);
    };
    glm::ivec4 a = layered(false), b = layered(true);
    // ((red + green) / 2 + blue) / 2
    EXPECT_NEAR(a.x, 64, 3);
    EXPECT_NEAR(a.y, 64, 3);
    EXPECT_NEAR(a.z, 128, 3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.w, 255);
}

// Later passes draw over earlier ones: one that clears colour fills its viewport with its sky,
// one that does not keeps what is under it and adds its meshes.
TEST_F(GlTest, PassesDrawInOrderInsideTheirViewports) {
    ScenePass base;
    base.env.sky_tint = {0.1f, 0.2f, 0.9f, 1};
    ScenePass red_sky;
    red_sky.camera.viewport = {0.5f, 0, 0.5f, 1};
    red_sky.env.sky_tint = {0.9f, 0.1f, 0.1f, 1};
    ScenePass overlay = black_pass();
    overlay.camera.viewport = {0, 0, 0.5f, 0.5f};
    overlay.items.push_back(item(MeshShape::Cube, {0, 0, 3}, glm::vec3(1), {1, 0, 1, 1}));
    Pixels p = draw(frame_of({base, red_sky, overlay}));
    glm::vec4 top_left = p.mean(0, 0, frame_w / 2, frame_h / 4);
    glm::vec4 top_right = p.mean(frame_w / 2, 0, frame_w, frame_h / 4);
    EXPECT_GT(top_left.z, top_left.x + 40);
    EXPECT_GT(top_right.x, top_right.z + 40);
    // The overlay's cube sits in the middle of the bottom-left quarter; its corners keep the sky.
    EXPECT_TRUE(magenta(p.at(frame_w / 4, frame_h * 3 / 4)));
    glm::ivec4 corner = p.at(2, frame_h - 3);
    EXPECT_FALSE(magenta(corner));
    EXPECT_TRUE(not_black(corner));
}

// Horizontal fill crops from the left; radial fill sweeps clockwise from twelve o'clock.
TEST_F(GlTest, UiRectsFillHorizontallyAndRadially) {
    const glm::vec4 white(1);
    struct Case {
        const char* name;
        FillMode fill;
        float amount;
        std::vector<std::pair<glm::ivec2, bool>> probes;  // pixel inside the 200x200 rect, lit?
    } cases[] = {
        {"full", FillMode::None, 0.3f, {{{10, 10}, true}, {{190, 190}, true}}},
        {"horizontal quarter",
         FillMode::Horizontal,
         0.25f,
         {{{20, 100}, true}, {{45, 190}, true}, {{60, 100}, false}, {{190, 10}, false}}},
        {"radial quarter",
         FillMode::Radial,
         0.25f,
         {{{150, 50}, true}, {{50, 50}, false}, {{150, 150}, false}, {{50, 150}, false}}},
        {"radial three quarters",
         FillMode::Radial,
         0.75f,
         {{{150, 50}, true}, {{150, 150}, true}, {{50, 150}, true}, {{50, 50}, false}}},
        {"empty", FillMode::Radial, 0, {{{150, 50}, false}, {{50, 150}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels p = draw(frame_of({}, {ui_rect({50, 20, 200, 200}, white, c.fill, c.amount)}));
        for (auto [at, lit] : c.probes)
            EXPECT_EQ(not_black(p.at(50 + at.x, 20 + at.y)), lit) << at.x << "," << at.y;
        EXPECT_FALSE(not_black(p.at(30, 100)));  // left of the rect
    }
}

TEST_F(GlTest, UiRectsBlendTheirColourAndShowTheirTexture) {
    UiItem half = ui_rect({0, 0, 100, 100}, {1, 1, 1, 0.5f});
    UiItem checker = ui_rect({100, 0, 100, 100}, glm::vec4(1));
    checker.texture = "checker";
    Pixels p = draw(frame_of({}, {half, checker}));
    EXPECT_NEAR(p.at(50, 50).x, 128, 2);
    EXPECT_EQ(p.at(50, 50).w, 255);
    std::set<int> shades;
    for (int x = 100; x < 200; ++x) shades.insert(p.at(x, 50).x / 16);
    EXPECT_GE(shades.size(), 2u);
}

// Texts are drawn upright and unmirrored ("'." puts a mark top-left and one bottom-right), in
// their rect, aligned as asked.
TEST_F(GlTest, UiTextIsUprightAlignedAndInsideItsRect) {
    const glm::vec4 rect(20, 60, 280, 100);
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        Pixels p = draw(frame_of({}, {ui_text("'.", rect, align, 40)}));
        Box b = find(p, not_black);
        ASSERT_GT(b.count, 10);
        EXPECT_GE(b.x0, rect.x);
        EXPECT_LE(b.x1, rect.x + rect.z);
        EXPECT_GE(b.y0, rect.y);
        EXPECT_LE(b.y1, rect.y + rect.w);
        float mid_x = (b.x0 + b.x1) / 2.0f, mid_y = (b.y0 + b.y1) / 2.0f;
        auto lit_in = [&](bool left, bool top) {
            int n = 0;
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x)
                    if ((x < mid_x) == left && (y < mid_y) == top && not_black(p.at(x, y))) ++n;
            return n;
        };
        EXPECT_GT(lit_in(true, true), 0);
        EXPECT_GT(lit_in(false, false), 0);
        EXPECT_EQ(lit_in(true, false), 0);
        EXPECT_EQ(lit_in(false, true), 0);
        float centre_x = (b.x0 + b.x1) / 2.0f;
        switch (align) {
            case TextAlign::Left:
                EXPECT_LT(b.x0, rect.x + 12);
                break;
            case TextAlign::Center:
                EXPECT_NEAR(centre_x, rect.x + rect.z / 2, 12);
                break;
            case TextAlign::Right:
                EXPECT_GT(b.x1, rect.x + rect.z - 12);
                break;
        }
        EXPECT_NEAR((b.y0 + b.y1) / 2.0f, rect.y + rect.w / 2, 20);
    }
}

TEST_F(GlTest, LongUiTextWrapsInsideItsRect) {
    const glm::vec4 rect(20, 20, 140, 200);
    Pixels p =
        draw(frame_of({}, {ui_text("one two three four five six", rect, TextAlign::Left, 24)}));
    Box b = find(p, not_black);
    EXPECT_LE(b.x1, rect.x + rect.z);
    // Several lines.
    EXPECT_GT(b.y1 - b.y0, 24 * 2);
    EXPECT_GT(renderer.measure_text("one two three four five six", 24).x, rect.z);
}

// World text faces a camera looking along the model's +z, upright and unmirrored.
TEST_F(GlTest, WorldTextReadsFromTheFront) {
    ScenePass pass = black_pass();
    engine::render::WorldText t;
    t.text = "'.";
    t.model = glm::translate(glm::mat4(1), glm::vec3(0, 0, 4));
    t.size = 1;
    pass.texts.push_back(t);
    Pixels p = draw(frame_of({pass}));
    Box b = find(p, not_black);
    ASSERT_GT(b.count, 10);
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += not_black(p.at(x, y));
        return n;
    };
    int mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
    EXPECT_GT(lit(b.x0, b.y0, mx, my), 0);
    EXPECT_GT(lit(mx, my, b.x1 + 1, b.y1 + 1), 0);
    EXPECT_EQ(lit(b.x0, my, mx, b.y1 + 1), 0);
}

TEST_F(GlTest, UnknownTexturesDrawWhiteAndWarnOnce) {
    ScenePass pass = black_pass();
    DrawItem d = item(MeshShape::Cube, {0, 0, 3}, glm::vec3(1), glm::vec4(1));
    d.material.texture = "missing_texture";
    pass.items.push_back(d);
    Pixels p = draw(frame_of({pass}));
    draw(frame_of({pass}));
    EXPECT_EQ(p.at(frame_w / 2, frame_h / 2), glm::ivec4(255, 255, 255, 255));
    int warnings = 0;
    for (const auto& line : engine::log_lines())
        warnings += line.text.find("missing_texture") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    std::vector<uint8_t> green = {0, 255, 0, 255};
    ASSERT_TRUE(renderer.register_texture("missing_texture", 1, 1, green));
    p = draw(frame_of({pass}));
    EXPECT_EQ(p.at(frame_w / 2, frame_h / 2), glm::ivec4(0, 255, 0, 255));
    EXPECT_FALSE(renderer.register_texture("bad", 2, 2, green));
}

TEST_F(GlTest, ItemsOutsideTheViewAreCulled) {
    ScenePass pass = black_pass();
    pass.items.push_back(item(MeshShape::Cube, {0, 0, 5}, glm::vec3(1), glm::vec4(1)));
    pass.items.push_back(item(MeshShape::Cube, {0, 0, -5}, glm::vec3(1), glm::vec4(1)));
    pass.items.push_back(item(MeshShape::Cube, {50, 0, 5}, glm::vec3(1), glm::vec4(1)));
    // Its centre is outside, but the scaled plane reaches into view.
    pass.items.push_back(item(MeshShape::Plane, {0, -1, -30}, glm::vec3(10), glm::vec4(1)));
    draw(frame_of({pass}));
    EXPECT_EQ(renderer.stats().culled, 2);
    EXPECT_EQ(renderer.stats().draw_calls, 2);
}

// A small outdoor scene like the game's, checked broadly and saved for a look by eye.
class SampleScene : public GlTest {
  protected:
    SampleScene() {
        frame_w = 960;
        frame_h = 540;
    }
};

TEST_F(SampleScene, LitFoggedSceneWithSkyAndHud) {
    ScenePass pass;
    pass.camera.position = {0, 1.6f, -6};
    pass.camera.rotation = glm::angleAxis(glm::radians(4.0f), glm::vec3(1, 0, 0));
    pass.env.fog = true;
    pass.env.fog_density = 0.02f;
    pass.env.fog_color = {0.72f, 0.76f, 0.8f};
    pass.env.sky_rotation_deg = 30;
    pass.env.ambient = glm::vec3(0.35f);
    pass.env.sun_direction = {-0.4f, -1, 0.6f};

    DrawItem ground = item(MeshShape::Plane, {0, 0, 40}, {20, 1, 20}, glm::vec4(1), false);
    ground.material.texture = "ground_grass";
    ground.material.tiling = {40, 40};
    pass.items.push_back(ground);
    // The cube in the middle of the view.
    DrawItem cube =
        item(MeshShape::Cube, {0, 0.9f, 0}, glm::vec3(1.4f), {0.85f, 0.2f, 0.15f, 1}, false);
    cube.model = glm::rotate(cube.model, glm::radians(35.0f), glm::vec3(0, 1, 0));
    pass.items.push_back(cube);
    // Ring boards on wooden posts, further and further into the fog.
    for (int i = 0; i < 4; ++i) {
        glm::vec3 at(i % 2 ? 5.0f + i : -4.0f - i, 1.6f, 8 + 12.0f * i);
        DrawItem board;
        board.shape = MeshShape::Cylinder;
        board.model = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(-90.0f), glm::vec3(1, 0, 0)),
            {1.6f, 0.05f, 1.6f});
        board.material.texture = "ring_board";
        pass.items.push_back(board);
        DrawItem post = item(MeshShape::Cube, at - glm::vec3(0, 1.2f, -0.2f), {0.15f, 1.6f, 0.15f},
                             glm::vec4(1), false);
        post.material.texture = "wood";
        pass.items.push_back(post);
    }
    // A soldier, crates and bottles.
    DrawItem body =
        item(MeshShape::Capsule, {2.5f, 0.9f, 14}, {0.6f, 0.45f, 0.6f}, glm::vec4(1), false);
    body.material.texture = "camo";
    pass.items.push_back(body);
    pass.items.push_back(
        item(MeshShape::Sphere, {2.5f, 1.6f, 14}, glm::vec3(0.3f), {0.85f, 0.65f, 0.5f, 1}, false));
    DrawItem crate = item(MeshShape::Cube, {-3, 0.5f, 4}, glm::vec3(1), glm::vec4(1), false);
    crate.material.texture = "wood";
    pass.items.push_back(crate);
    for (int i = 0; i < 3; ++i) {
        DrawItem bottle = item(MeshShape::Cylinder, {-3.3f + 0.3f * i, 1.15f, 4},
                               {0.12f, 0.15f, 0.12f}, {0.2f, 0.7f, 0.3f, 0.6f}, false);
        bottle.material.transparent = true;
        pass.items.push_back(bottle);
    }
    engine::render::WorldText sign;
    sign.text = "RANGE 50 m";
    sign.model = glm::translate(glm::mat4(1), glm::vec3(0, 2.6f, 3));
    sign.size = 0.4f;
    sign.color = {1, 0.95f, 0.6f, 1};
    pass.texts.push_back(sign);

    Pixels scene = draw(frame_of({pass}));
    UiItem score = ui_text("Score 120", {20, 16, 300, 40}, TextAlign::Left, 30);
    UiItem bullets = ui_text("Bullets 5", {640, 16, 300, 40}, TextAlign::Right, 30);
    UiItem button = ui_rect({800, 440, 140, 80}, {0.1f, 0.1f, 0.1f, 0.6f});
    UiItem label = ui_text("SHOOT", button.rect, TextAlign::Center, 26);
    UiItem timer = ui_rect({20, 450, 70, 70}, {1, 0.8f, 0.2f, 0.9f}, FillMode::Radial, 0.7f);
    timer.texture = "circle";
    UiItem cross = ui_rect({430, 220, 100, 100}, glm::vec4(1));
    cross.texture = "crosshair";
    Pixels hud = draw(frame_of({pass}, {score, bullets, button, label, timer, cross}));

    // The red cube fills the middle, lit.
    glm::vec4 middle =
        scene.mean(frame_w / 2 - 10, frame_h / 2 - 10, frame_w / 2 + 10, frame_h / 2 + 10);
    EXPECT_GT(middle.x, middle.y + 60);
    EXPECT_GT(middle.x, middle.z + 60);
    // Sky at the top: bright and bluish.
    glm::vec4 sky = scene.mean(0, 0, frame_w, 20);
    EXPECT_GT(sky.z, sky.x);
    EXPECT_GT(sky.x + sky.y + sky.z, 3 * 120);
    // Grass at the bottom: green.
    glm::vec4 grass = scene.mean(0, frame_h - 20, frame_w, frame_h);
    EXPECT_GT(grass.y, grass.x);
    EXPECT_GT(grass.y, grass.z);
    EXPECT_GT(scene.distinct_colours(), 200u);
    // The HUD text changes its rect, and only where the HUD draws.
    EXPECT_GT(find(hud, [](glm::ivec4 c) { return c.x > 240 && c.y > 240 && c.z > 240; }).count, 0);
    int changed_in_score = 0;
    for (int y = 16; y < 56; ++y)
        for (int x = 20; x < 320; ++x) changed_in_score += hud.at(x, y) != scene.at(x, y);
    EXPECT_GT(changed_in_score, 200);
    EXPECT_EQ(hud.at(frame_w / 2, 120), scene.at(frame_w / 2, 120));

    auto path = std::filesystem::path(::testing::TempDir()) / "quelmoria_render_sample.png";
    EXPECT_TRUE(engine::render::write_png(path, hud.width, hud.height, hud.rgba));
}

}  // namespace
}  // namespace test
