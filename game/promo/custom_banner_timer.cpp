/*
 * Runs one repeating task that draws a slot from 1 to 5 and puts that slot's picture and name on
 * the banner. Enabling the script or raising the show event starts the task; closing, or finding
 * the network unreachable, stops it and hides the banner. The drawn slot is kept in rand, which
 * ties the game on display to the link that a tap opens. The entries are copied from the fetcher
 * in on_start, and until then a slot may read as empty.
 */
#include "game/promo/custom_banner_timer.h"

#include "game/core/ad_fallbacks.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"
#include "game/promo/links.h"
#include "game/promo/view_support.h"

namespace game {

// The show half of creation waits for the enabled hook that follows in the same call: tasks
// run only on a live script.
void custom_banner_timer::on_create() {
    node().set_tag(tags::custom_banner_timer);
    if (!CanShowAds()) {
        stop_all_tasks();
        hide();
    }
}

void custom_banner_timer::on_enable() {
    if (Get_Data_From_Server* f = promo::find_fetcher()) server_script = f;
    // Both handlers capture this and are registered under it as the key, so on_disable must remove
    // them or the events would go on calling a disabled script.
    On_Hide_Custom_Banner().add(this, [this] { close_btn_banner(); });
    On_Show_Custom_Banner().add(this, [this] { on_btn_banner(); });
    show_or_hide();
}

void custom_banner_timer::on_disable() {
    On_Hide_Custom_Banner().remove(this);
    On_Show_Custom_Banner().remove(this);
}

void custom_banner_timer::show_or_hide() {
    if (CanShowAds()) {
        on_btn_banner();
    } else {
        stop_all_tasks();
        hide();
    }
}

void custom_banner_timer::on_start() {
    // When unreachable, this returns before the copy, so the three entry lists stay as they were.
    if (!promo::reachable()) {
        stop_all_tasks();
        hide();
        return;
    }
    if (Get_Data_From_Server* f = promo::find_fetcher()) server_script = f;
    if (const Get_Data_From_Server* fetcher = server_script.get())
        promo::copy_native_entries(*fetcher, game_images, game_names, games_links);
}

void custom_banner_timer::on_btn_banner() {
    // Stopping first keeps a single rotation alive. Without it, a second show would leave two
    // loops redrawing rand and the banner at different moments.
    stop_all_tasks();
    if (!promo::reachable()) {
        hide();
        return;
    }
    // Slot 0 is left out of the draw because it holds no entry.
    rand = promo::view_draw(1, 5);
    start_task(&custom_banner_timer::rotation);
}

engine::Task custom_banner_timer::rotation() {
    // Has no exit of its own; it ends only when its task is stopped.
    for (;;) {
        if (banner_obj)
            set_active(banner_obj, true);
        else
            promo::debug_error("Banner obj not assigned");
        rand = promo::view_draw(1, 5);
        // Picture and name use the same draw, so they belong to the same game. A slot outside the
        // lists gives an empty value, which blanks the banner instead of reading out of bounds.
        if (engine::Image* i = icon.get()) i->picture = slot_of(game_images, rand);
        if (engine::Text* t = game_name.get()) t->text = slot_of(game_names, rand);
        co_await engine::wait_seconds(kRotationSeconds);
    }
}

void custom_banner_timer::close_btn_banner() {
    stop_all_tasks();
    hide();
}

void custom_banner_timer::hide() {
    if (banner_obj)
        set_active(banner_obj, false);
    else
        promo::debug_error("Banner obj not assigned");
}

void custom_banner_timer::open_link() {
    // Reads rand at the moment of the tap, so it follows the latest draw.
    promo::open_link(slot_of(games_links, rand));
}

}  // namespace game

using game::custom_banner_timer;
ENGINE_REGISTER(custom_banner_timer, engine::NodeScript) {
    r.field("banner_obj", &custom_banner_timer::banner_obj);
    r.field("icon", &custom_banner_timer::icon);
    r.field("game_name", &custom_banner_timer::game_name);
    r.field("game_images", &custom_banner_timer::game_images);
    r.field("game_names", &custom_banner_timer::game_names);
    r.field("games_links", &custom_banner_timer::games_links);
    r.field("rand", &custom_banner_timer::rand);
    r.field("server_script", &custom_banner_timer::server_script);
    r.method<&custom_banner_timer::on_btn_banner>("on_btn_banner");
    r.method<&custom_banner_timer::close_btn_banner>("close_btn_banner");
    r.method<&custom_banner_timer::open_link>("open_link");
    r.method<&custom_banner_timer::rotation>("rotation");
}
