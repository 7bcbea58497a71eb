/*
 * Loads a scene in the background behind a screen that reports progress, then lets it in.
 * load_scene polls the held load once a frame; when the data is read and a short hold has passed,
 * it sets loaded. From then on on_update stops drawing dots and sets next_pressed, which
 * load_scene waits for before it allows activation. on_enable hides the nodes in objs, and
 * give_back_screen restores them if the load fails.
 */
#include "game/level/loading_text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"

namespace game {

namespace {
// A load with activation held reports 0.9 once everything is read (computed in floats, so
// allow for the last bit).
constexpr float kHeld = 0.9f;
constexpr float kHeldReached = kHeld - 1e-5f;
constexpr int kHeldFrames = 30;
}  // namespace

// Scales progress so that the held state is 100: 0.45 gives 50 and 0.3 gives 33. The clamp keeps a
// progress above 0.9 at 100.
int loading_percent(float progress) {
    const double fraction = std::clamp(static_cast<double>(progress) / kHeld, 0.0, 1.0);
    // Progress arrives in single precision (0.45 is 0.44999999): a hair below a whole
    // percent counts as that percent.
    return static_cast<int>(std::floor(100 * fraction + 1e-4));
}

void loading_text::on_enable() {
    loaded = false;
    hidden_.clear();
    for (const engine::NodeRef& n : objs) {
        // Only nodes that were showing are recorded, before they are switched off, so a failed
        // load does not reveal ones that were already hidden.
        if (n && n->active_self()) hidden_.push_back(n);
        set_active(n, false);
    }
}

void loading_text::give_back_screen() {
    for (const engine::NodeRef& n : hidden_) set_active(n, true);
    hidden_.clear();
    node().set_active(false);
}

void loading_text::on_start() {
    if (!tips.empty()) {
        size_t shown = 0;
        // The first screen of a run shows tip 0; later ones pick a tip at random.
        if (!started) {
            started = true;
        } else {
            shown = static_cast<size_t>(
                engine::random().range_int(0, static_cast<int>(tips.size()) - 1));
        }
        for (size_t i = 0; i < tips.size(); ++i) set_active(tips[i], i == shown);
    }
    counter = 0;
}

void loading_text::on_update() {
    looper += 1;
    if (looper < 8) return;
    looper = 0;
    // The phase stays one of the three, whatever value it was given from outside.
    changer = changer >= 0 && changer < 2 ? changer + 1 : 0;
    if (!loaded) {
        static const char* const kDots[] = {"...", ".", ".."};
        level::show_text(loading_string, kDots[changer]);
    } else {
        // No tap is needed: within eight updates of loaded being set, this confirms by itself.
        next_pressed = true;
    }
}

void loading_text::start_loading(const std::string& scene) {
    start_task(&loading_text::load_scene, scene);
}

void loading_text::start_loading_loaded() {
    start_task(&loading_text::load_scene, engine::world().scenes().active_scene());
}

void loading_text::onlick_next_pressed() {
    // A tap before loaded is set is dropped, so it cannot cut the hold short.
    if (loaded) next_pressed = true;
}

// The scene name is taken by value because a coroutine can outlive the call that started it, and a
// reference could dangle.
engine::Task loading_text::load_scene(std::string scene) {
    co_await engine::next_frame();
    std::shared_ptr<engine::AsyncLoad> load = engine::world().scenes().load_async(scene);
    // Cleared before the loop first waits; otherwise the new scene could come in before the hold
    // and the final percentage were shown.
    load->allow_activation = false;
    while (!load->is_done()) {
        const float p = load->progress();
        if (engine::Image* bar = loading_bar.get()) bar->fillAmount = p;
        if (p < kHeldReached) {
            level::show_text(percentage_loaded, std::to_string(loading_percent(p)) + "%");
        } else if (counter < kHeldFrames) {
            counter += 1;
            level::show_text(percentage_loaded, "99 %");
        } else {
            loaded = true;
            level::show_text(percentage_loaded, "100 %");
            if (engine::Image* bar = loading_bar.get()) bar->fillAmount = 1;
            // The loop keeps running after this, until the load reports done.
            if (next_pressed) load->allow_activation = true;
        }
        co_await engine::next_frame();
    }
    // The scene cannot be loaded (the scene manager logged why): stay in this one.
    if (load->failed()) give_back_screen();
}

}  // namespace game

using game::loading_text;
ENGINE_REGISTER(loading_text, engine::NodeScript) {
    r.field("loading_string", &loading_text::loading_string);
    r.field("objs", &loading_text::objs);
    r.field("percentage_loaded", &loading_text::percentage_loaded);
    r.field("loading_bar", &loading_text::loading_bar);
    r.field("tips", &loading_text::tips);
    r.field("changer", &loading_text::changer);
    r.field("looper", &loading_text::looper);
    r.field("loaded", &loading_text::loaded);
    r.field("next_pressed", &loading_text::next_pressed);
    r.field("counter", &loading_text::counter);
    r.static_value("started", &loading_text::started);
    r.method<&loading_text::start_loading>("start_loading");
    r.method<&loading_text::start_loading_loaded>("start_loading_loaded");
    r.method<&loading_text::onlick_next_pressed>("onlick_next_pressed");
    r.method<&loading_text::load_scene>("load_scene");
}
