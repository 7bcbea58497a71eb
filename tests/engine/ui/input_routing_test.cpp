#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

using ::testing::ElementsAre;

namespace test {

TEST_F(UiTest, SliderFollowsTheFingerAndMarksItsArea) {
    auto* root = canvas();
    // 400 px wide from x = 440 to 840, 40 high around y = 360, range 0..10.
    auto* node = widget("Zoom", root, {0, 0}, {400, 40});
    auto* fill = widget("Fill", node, {0, 0}, {0, 0});
    auto* s = node->add_script<engine::Slider>();
    s->maxValue = 10;
    s->fillRect = fill;
    std::vector<float> heard;
    s->add_listener([&](float v) { heard.push_back(v); });

    touch(engine::TouchPhase::Began, {540, 360});
    EXPECT_FLOAT_EQ(s->value, 2.5f);
    touch(engine::TouchPhase::Moved, {740, 370});
    EXPECT_FLOAT_EQ(s->value, 7.5f);
    // Past the end it clamps; the drag keeps the slider even off its area.
    touch(engine::TouchPhase::Moved, {1000, 600});
    EXPECT_FLOAT_EQ(s->value, 10);
    touch(engine::TouchPhase::Ended, {1000, 600});
    EXPECT_THAT(heard, ElementsAre(2.5f, 7.5f, 10.0f));
    EXPECT_FLOAT_EQ(fill->get_script<engine::Rect>()->anchorMax.x, 1);

    s->wholeNumbers = true;
    tap({587, 360});  // 3.675 rounds to 4
    EXPECT_FLOAT_EQ(s->value, 4);

    auto& ui = engine::ui_system();
    EXPECT_TRUE(ui.touch_over_ui({441, 345}));
    EXPECT_TRUE(s->node().get_script<engine::Rect>()->contains_screen_point({441, 345}));
    EXPECT_FALSE(ui.touch_over_ui({439, 360}));
    EXPECT_FALSE(ui.touch_over_ui({640, 381}));
    EXPECT_EQ(ui.hit_test({640, 360}), node);

    s->interactable = false;
    tap({840 - 1, 360});
    EXPECT_FLOAT_EQ(s->value, 4);
    EXPECT_TRUE(ui.touch_over_ui({640, 360}));  // still catches the touch
}

TEST_F(UiTest, TopmostWidgetWins) {
    auto* low = canvas("Low", 0);
    auto* high = canvas("High", 5);  // created later but sorted by order anyway
    auto* back = widget("Back", low, {0, 0}, {300, 300});
    back->add_script<engine::Image>();
    auto* under = widget("Under", back, {0, 0}, {200, 200});
    auto* over = widget("Over", back, {50, 0}, {200, 200});  // later sibling: on top
    int u = 0, o = 0, top = 0;
    under->add_script<engine::Button>()->add_listener([&] { ++u; });
    over->add_script<engine::Button>()->add_listener([&] { ++o; });
    // A picture on the button that takes the touch gives it to the button above it.
    auto* icon = widget("Icon", over, {0, 0}, {20, 20});
    icon->add_script<engine::Image>();
    // A caption that is not a hit target lets touches through.
    auto* caption = widget("Caption", over, {0, 0}, {200, 200});
    caption->add_script<engine::Image>()->raycastTarget = false;
    caption->add_script<engine::Text>()->text = "Fire";

    auto& ui = engine::ui_system();
    EXPECT_EQ(ui.hit_test({600, 360}), over);   // both overlap here
    EXPECT_EQ(ui.hit_test({560, 360}), under);  // only the lower one
    EXPECT_EQ(ui.hit_test({690, 360}), icon);
    EXPECT_EQ(ui.hit_test({500, 360}), back);
    tap({600, 360});
    tap({690, 360});
    tap({560, 360});
    EXPECT_EQ(o, 2);
    EXPECT_EQ(u, 1);

    // A canvas of higher sort order is on top even though it came first in the tree.
    auto* cover = widget("Cover", high, {0, 0}, {100, 100});
    cover->add_script<engine::Button>()->add_listener([&] { ++top; });
    EXPECT_EQ(ui.hit_test({640, 360}), cover);
    low->get_script<engine::Canvas>()->sortOrder = 9;
    EXPECT_EQ(ui.hit_test({640, 360}), over);
    tap({640, 360});
    EXPECT_EQ(top, 0);
    EXPECT_EQ(o, 3);
}

TEST_F(UiTest, InactiveOrDisabledButtonsAreNotHit) {
    auto* root = canvas();
    auto* below = widget("Below", root, {0, 0}, {300, 300});
    auto* above = widget("Above", below, {0, 0}, {100, 100});
    int b = 0, a = 0;
    below->add_script<engine::Button>()->add_listener([&] { ++b; });
    auto* button = above->add_script<engine::Button>();
    button->add_listener([&] { ++a; });
    auto& ui = engine::ui_system();

    above->set_active(false);
    EXPECT_EQ(ui.hit_test({640, 360}), below);
    tap({640, 360});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    above->set_active(true);
    button->set_enabled(false);
    EXPECT_EQ(ui.hit_test({640, 360}), below);
    // A picture on it catches the touch, and the click passes the disabled button by to
    // the live one around it.
    auto* icon = widget("Icon", above, {0, 0}, {50, 50});
    icon->add_script<engine::Image>();
    tap({640, 360});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    icon->set_active(false);

    // Not interactable: it still covers the one below, and does nothing.
    button->set_enabled(true);
    button->interactable = false;
    tap({640, 360});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);

    // Nothing under a point of an inactive canvas.
    root->set_active(false);
    EXPECT_EQ(ui.hit_test({640, 360}), nullptr);
    EXPECT_FALSE(ui.touch_over_ui({640, 360}));
}

TEST_F(UiTest, ScrollViewDragsContentWithinBoundsAndCancelsPresses) {
    auto* root = canvas();
    // A 400x100 view at the centre holding a 1000 px strip aligned to its left edge.
    auto* view = widget("View", root, {0, 0}, {400, 100});
    auto* strip = widget("Strip", view, {0, 0}, {1000, 100}, {0, 0.5f}, {0, 0.5f});
    auto* sr = view->add_script<engine::ScrollRect>();
    sr->content = strip;
    sr->vertical = false;
    int clicks = 0, far = 0;
    // Level buttons along the strip; the last one starts out of view.
    auto* first = widget("L1", strip, {50, 0}, {80, 80}, {0, 0.5f});
    first->add_script<engine::Button>()->add_listener([&] { ++clicks; });
    auto* last = widget("L9", strip, {950, 0}, {80, 80}, {0, 0.5f});
    last->add_script<engine::Button>()->add_listener([&] { ++far; });
    auto* strip_rect = strip->get_script<engine::Rect>();
    auto& ui = engine::ui_system();
    EXPECT_EQ(ui.hit_test({440 + 950, 360}), nullptr);  // outside the view: clipped

    // Below the threshold the press stands; past it the strip follows and the click is off.
    touch(engine::TouchPhase::Began, {490, 360});
    touch(engine::TouchPhase::Moved, {485, 360});
    EXPECT_FLOAT_EQ(strip_rect->anchoredPosition.x, 0);
    touch(engine::TouchPhase::Moved, {475, 380});
    EXPECT_FLOAT_EQ(strip_rect->anchoredPosition.x, -15);
    EXPECT_FLOAT_EQ(strip_rect->anchoredPosition.y, 0);  // not vertical
    // The button moved along and is under the finger again: still no click.
    touch(engine::TouchPhase::Ended, {475, 370});
    EXPECT_EQ(clicks, 0);

    // Dragging far left stops with the strip's right edge on the view's.
    touch(engine::TouchPhase::Began, {800, 360});
    touch(engine::TouchPhase::Moved, {0, 360});
    EXPECT_FLOAT_EQ(strip_rect->anchoredPosition.x, -600);
    touch(engine::TouchPhase::Moved, {1200, 360});
    EXPECT_FLOAT_EQ(strip_rect->anchoredPosition.x, 0);
    touch(engine::TouchPhase::Moved, {0, 360});
    touch(engine::TouchPhase::Ended, {0, 360});
    // The last button has come into view and takes taps.
    tap({440 + 950 - 600, 360});
    EXPECT_EQ(far, 1);
}

TEST_F(UiTest, DropdownTapsStepThroughOptions) {
    auto* root = canvas();
    auto* node = widget("Continent", root, {0, 0}, {200, 50});
    auto* caption = widget("Label", node, {0, 0}, {200, 50})->add_script<engine::Text>();
    auto* d = node->add_script<engine::Dropdown>();
    d->options = {{"Asia", {"flags/asia"}}, {"Europe", {}}, {"Africa", {}}};
    d->captionText = caption;
    std::vector<int> heard;
    d->add_listener([&](int i) { heard.push_back(i); });
    for (int i = 0; i < 3; ++i) tap({640, 360});
    EXPECT_THAT(heard, ElementsAre(1, 2, 0));
    EXPECT_EQ(caption->text, "Asia");
    d->set_value(7);
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(caption->text, "Africa");
}

}  // namespace test
