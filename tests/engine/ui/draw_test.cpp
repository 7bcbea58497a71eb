#include <gmock/gmock.h>

#include "engine/ui/graphics.h"
#include "tests/engine/ui/ui_fixture.h"

namespace test {

using Item = engine::ui::DrawItem;

TEST_F(UiTest, DrawListIsInOrderWithTopLeftRects) {
    auto* over = canvas("Over", 1);
    auto* base = canvas("Base", 0);
    // A health bar in the top-left corner, its fill, and a centred caption.
    auto* bar = widget("Bar", base, {20, -20}, {300, 40}, {0, 1}, {0, 1});
    auto* bg = bar->add_script<engine::Image>();
    bg->color = {0, 0, 0, 0.5f};
    auto* fill = widget("Fill", bar, {0, 0}, {0, 0});
    fill->get_script<engine::Rect>()->anchorMin = {0, 0};
    fill->get_script<engine::Rect>()->anchorMax = {1, 1};
    auto* img = fill->add_script<engine::Image>();
    img->picture.name = "ui/bar";
    img->fillMethod = engine::FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    auto* label = bar->add_script<engine::Text>();
    label->text = "HP\n100";
    label->fontSize = 10;
    label->alignment = engine::TextAlignment::LowerRight;
    auto* timer = widget("Timer", over, {0, 0}, {64, 64})->add_script<engine::Image>();
    timer->fillMethod = engine::FillMethod::Radial360;
    timer->fillAmount = 0.5f;
    // Hidden ones give nothing: an invisible colour, an empty fill, an inactive node.
    widget("Ghost", base, {0, 0}, {10, 10})->add_script<engine::Image>()->color.w = 0;
    auto* empty = widget("Empty", base, {0, 0}, {10, 10})->add_script<engine::Image>();
    empty->fillMethod = engine::FillMethod::Horizontal;
    empty->fillAmount = 0;
    widget("Off", base, {0, 0}, {10, 10})->add_script<engine::RawImage>()->node().set_active(false);
    // A panel scaled to nothing (the start of a grow animation) hides its caption too.
    auto* folded = widget("Folded", base, {0, 0}, {100, 40});
    folded->add_script<engine::Image>();
    folded->transform().set_local_scale({0, 0, 1});
    widget("Caption", folded, {0, 0}, {100, 40})->add_script<engine::Text>()->text = "HIDDEN";

    std::vector<Item> items;
    engine::input().set_screen_size({1920, 1080});
    engine::collect_ui(items, {1920, 1080});
    ASSERT_EQ(items.size(), 4u);
    // The bar, then its caption (same node, in script order), then the fill, then the
    // canvas of higher order.
    EXPECT_EQ(items[0].kind, Item::Kind::Rect);
    EXPECT_EQ(items[0].rect, glm::vec4(30, 30, 450, 60));
    EXPECT_EQ(items[0].color, glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(items[1].kind, Item::Kind::Text);
    EXPECT_EQ(items[1].text, "HP\n100");
    EXPECT_FLOAT_EQ(items[1].font_px, 15);
    EXPECT_EQ(items[1].align, engine::ui::TextAlign::Right);
    // Two lines at the bottom of the bar: 2 x 15 px x 1.2 line height.
    EXPECT_EQ(items[1].rect, glm::vec4(30, 30 + 60 - 36, 450, 36));
    // Middle alignment leaves the centring to the renderer, over the whole widget.
    label->alignment = engine::TextAlignment::MiddleCenter;
    std::vector<Item> again;
    engine::collect_ui(again, {1920, 1080});
    EXPECT_EQ(again[1].rect, items[0].rect);
    EXPECT_EQ(again[1].align, engine::ui::TextAlign::Center);
    EXPECT_EQ(items[2].texture, "ui/bar");
    EXPECT_EQ(items[2].fill, engine::ui::FillMode::Horizontal);
    EXPECT_FLOAT_EQ(items[2].fill_amount, 0.25f);
    EXPECT_EQ(items[2].rect, items[0].rect);
    EXPECT_EQ(items[3].fill, engine::ui::FillMode::Radial);
    EXPECT_EQ(items[3].rect, glm::vec4(960 - 48, 540 - 48, 96, 96));
}

TEST_F(UiTest, WorldTextsAreListedAtTheirNodes) {
    auto* n = world.create_node("Popup");
    n->transform().set_position({1, 2, 3});
    auto* t = n->add_script<engine::WorldText>();
    t->text = "+10 points";
    t->size = 0.5f;
    std::vector<engine::ui::WorldTextItem> items;
    engine::ui_system().collect_world_text(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "+10 points");
    EXPECT_EQ(glm::vec3(items[0].transform[3]), glm::vec3(1, 2, 3));
    n->set_active(false);
    items.clear();
    engine::ui_system().collect_world_text(items);
    EXPECT_TRUE(items.empty());
}

}  // namespace test
