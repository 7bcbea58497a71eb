// Cost of the widget pass on a menu-sized tree: 20 panels of 25 buttons, each with a
// picture and a caption (1,000+ widgets), the size of the level-selection screens.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace {

// Builds 1,021 nodes: the canvas, 20 panels, and 500 buttons with a label each. The tree belongs
// to the World member, so a benchmark must keep its Menu alive while it queries the UI system,
// which is reached through a global function.
struct Menu {
    engine::World world;
    Menu() {
        engine::set_log_echo(false);
        auto* canvas = world.create_node("Canvas");
        canvas->add_script<engine::Canvas>();
        for (int p = 0; p < 20; ++p) {
            auto* panel = world.create_node("Panel", canvas);
            auto* pr = panel->add_script<engine::Rect>();
            pr->anchorMin = {0, 0};
            pr->anchorMax = {1, 1};
            pr->sizeDelta = {0, 0};
            for (int b = 0; b < 25; ++b) {
                auto* button = world.create_node("Level", panel);
                auto* r = button->add_script<engine::Rect>();
                // Every panel has the same anchors and no extra size, so the buttons of all panels
                // together form one grid: x runs from -500 to 460 and y from -300 to 270. Steps of
                // 40 and 30 leave a gap of 4 around the 36 by 26 buttons.
                r->anchoredPosition = {-500.0f + 40.0f * b, -300.0f + 30.0f * p};
                r->sizeDelta = {36, 26};
                button->add_script<engine::Image>()->picture.name = "ui/level";
                button->add_script<engine::Button>();
                auto* label = world.create_node("Label", button);
                auto* lr = label->add_script<engine::Rect>();
                lr->anchorMin = {0, 0};
                lr->anchorMax = {1, 1};
                lr->sizeDelta = {0, 0};
                label->add_script<engine::Text>()->text = std::to_string(b + 1);
            }
        }
    }
};

void BM_TouchOverUi(benchmark::State& state) {
    Menu menu;
    auto& ui = engine::ui_system();
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.touch_over_ui({x, 360}));
        // Sweeps the touch across the screen at half height in steps of 7, going back to 0 after
        // 1281, so hits on buttons and gaps are both measured.
        x = x > 1280 ? 0 : x + 7;
    }
}
BENCHMARK(BM_TouchOverUi);

void BM_CollectUi(benchmark::State& state) {
    Menu menu;
    std::vector<engine::ui::DrawItem> items;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes need not allocate for the same
        // number of items.
        items.clear();
        engine::collect_ui(items, {1280, 720});
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CollectUi);

}  // namespace
