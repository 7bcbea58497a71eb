#include <glm/gtc/epsilon.hpp>

#include "tests/engine/ui/ui_fixture.h"

namespace test {
namespace {

::testing::AssertionResult near(glm::vec4 got, glm::vec4 want) {
    if (glm::all(glm::epsilonEqual(got, want, 1e-3f))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ") want ("
           << want.x << ", " << want.y << ", " << want.z << ", " << want.w << ")";
}

}  // namespace

struct LayoutCase {
    const char* what;
    glm::vec2 anchor_min, anchor_max, pivot, pos, size;
    glm::vec4 at_720p, at_1080p;  // screen rects, bottom-left origin
};

TEST_F(UiTest, RectLayoutFollowsAnchorsPivotAndCanvasScale) {
    // The parent sits right of centre: 400x200 reference pixels.
    auto* root = canvas();
    auto* parent = widget("Panel", root, {100, 0}, {400, 200});
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {640, 310, 200, 100},
         {960, 465, 300, 150}},
        {"bottom-right corner, inset",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {50, 50},
         {880, 270, 50, 50},
         {1320, 405, 75, 75}},
        {"stretched along the top, inset",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {-40, 80},
         {560, 370, 360, 80},
         {840, 555, 540, 120}},
        {"filling the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {540, 260, 400, 200},
         {810, 390, 600, 300}},
    };
    for (const auto& c : cases) {
        auto* n = widget(c.what, parent, c.pos, c.size);
        auto* r = n->get_script<engine::Rect>();
        r->anchorMin = c.anchor_min;
        r->anchorMax = c.anchor_max;
        r->pivot = c.pivot;
        engine::input().set_screen_size({1280, 720});
        EXPECT_TRUE(near(r->screen_rect(), c.at_720p)) << c.what << " at 1280x720";
        engine::input().set_screen_size({1920, 1080});
        EXPECT_TRUE(near(r->screen_rect(), c.at_1080p)) << c.what << " at 1920x1080";
    }
    // Width and height ratios blend geometrically: 2x wide and 1.5x high give sqrt(3).
    EXPECT_NEAR(root->get_script<engine::Canvas>()->scale_factor_for({2560, 1080}), std::sqrt(3.0f),
                1e-4f);
    EXPECT_NEAR(root->get_script<engine::Canvas>()->scale_factor_for({1280, 720}), 1.0f, 1e-6f);
}

TEST_F(UiTest, WidgetTransformsAreScreenPixelsBothWays) {
    auto* root = canvas();
    auto* panel = widget("Panel", root, {100, 0}, {400, 200});
    auto* child = widget("Child", panel, {-10, 10}, {50, 50}, {1, 0}, {1, 0});
    auto* r = child->get_script<engine::Rect>();
    engine::input().set_screen_size({1920, 1080});
    r->screen_rect();
    // The pivot, in pixels: the canvas node carries the scale factor.
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 1395, 1e-3);
    EXPECT_NEAR(p.y, 405, 1e-3);
    // A script that moves the node moves the widget, in the parent's reference units.
    child->transform().set_position({1395 - 30, 405 + 60, 0});
    EXPECT_TRUE(near(r->screen_rect(), {1290, 465, 75, 75}));
    EXPECT_NEAR(r->anchoredPosition.x, -30, 1e-3);
    EXPECT_NEAR(r->anchoredPosition.y, 50, 1e-3);
    // The node's scale scales the widget and its children about the pivot.
    panel->transform().set_local_scale({0.5f, 0.5f, 1});
    EXPECT_TRUE(near(panel->get_script<engine::Rect>()->screen_rect(), {960, 465, 300, 150}));
    EXPECT_TRUE(near(r->screen_rect(), {1200, 502.5f, 37.5f, 37.5f}));
}

}  // namespace test
