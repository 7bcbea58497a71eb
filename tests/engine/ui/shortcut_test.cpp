// Desktop shortcuts: keys click buttons, the wheel moves sliders, and turned widgets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace test {
namespace {

class ShortcutTest : public UiTest {
  protected:
    engine::Button* button(const std::string& name, engine::SceneNode* parent,
                           std::vector<std::string> keys, int& clicks) {
        auto* n = widget(name, parent, {0, 0}, {100, 50});
        n->add_script<engine::Image>();
        auto* b = n->add_script<engine::Button>();
        b->keys = std::move(keys);
        b->add_listener([&clicks] { ++clicks; });
        return b;
    }
    void key(const std::string& k) {
        engine::input().push_key(k, true);
        frames(1);
        engine::input().push_key(k, false);
        frames(1);
    }
};

TEST_F(ShortcutTest, AKeyClicksTheTopmostLiveButtonListingIt) {
    auto* root = canvas();
    int pause = 0, resume = 0, zoom = 0;
    button("Pause", root, {"Escape"}, pause);
    auto* panel = widget("Pause panel", root, {0, 0}, {400, 400});
    button("Resume", panel, {"Escape"}, resume);
    button("Zoom", root, {"Z", "MouseRight"}, zoom);

    key("Escape");  // the panel is drawn over the pause button
    EXPECT_EQ(pause, 0);
    EXPECT_EQ(resume, 1);
    panel->set_active(false);
    key("Escape");
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(resume, 1);

    // Either key works; both at once click once; holding a key clicks once.
    key("MouseRight");
    key("Z");
    engine::input().push_key("Z", true);
    engine::input().push_key("MouseRight", true);
    frames(5);
    EXPECT_EQ(zoom, 3);
    engine::input().push_key("Z", false);
    engine::input().push_key("MouseRight", false);
    frames(1);

    // Unlisted keys and buttons that do not take clicks do nothing.
    root->find_child("Zoom")->get_script<engine::Button>()->interactable = false;
    key("Z");
    key("Space");
    EXPECT_EQ(zoom, 3);
    EXPECT_EQ(pause, 1);
}

TEST_F(ShortcutTest, TheWheelStepsTheTopmostWheelSliderWithinItsRange) {
    auto* root = canvas();
    auto* plain = widget("Volume", root, {0, -100}, {300, 30})->add_script<engine::Slider>();
    auto* zoom = widget("Zoom", root, {0, 100}, {300, 30})->add_script<engine::Slider>();
    zoom->wheelStep = 0.25f;
    float told = -1;
    zoom->add_listener([&](float v) { told = v; });
    plain->value = zoom->value = 0.5f;

    engine::input().push_wheel(1);
    frames(1);
    EXPECT_FLOAT_EQ(zoom->value, 0.75f);
    EXPECT_FLOAT_EQ(told, 0.75f);
    EXPECT_FLOAT_EQ(plain->value, 0.5f);
    engine::input().push_wheel(3);
    frames(1);
    EXPECT_FLOAT_EQ(zoom->value, 1);
    engine::input().push_wheel(-1.5f);
    frames(1);
    EXPECT_FLOAT_EQ(zoom->value, 0.625f);
    frames(1);  // the wheel's steps count in one frame only
    EXPECT_FLOAT_EQ(zoom->value, 0.625f);

    zoom->node().set_active(false);
    engine::input().push_wheel(1);
    frames(1);
    EXPECT_FLOAT_EQ(zoom->value, 0.625f);
    EXPECT_FLOAT_EQ(plain->value, 0.5f);
}

TEST_F(ShortcutTest, AWidgetDrawsTurnedByItsNodeRotationAboutItsPivot) {
    auto* root = canvas();
    auto* arrow = widget("Arrow", root, {100, 50}, {40, 40});
    arrow->add_script<engine::Text>()->text = "^";
    arrow->transform().set_local_euler({0, 0, -90});
    std::vector<engine::ui::DrawItem> items;
    engine::collect_ui(items, {1280, 720});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(std::remainder(items[0].rotation + 90, 360.0f), 0, 1e-3);
    // The pivot is the widget's centre, in window pixels from the top-left corner.
    EXPECT_NEAR(items[0].pivot.x, 640 + 100, 1e-3);
    EXPECT_NEAR(items[0].pivot.y, 360 - 50, 1e-3);
}

}  // namespace
}  // namespace test
