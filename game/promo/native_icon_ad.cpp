/*
 * Shows one promoted game at a time and opens its link on a click. Enabling the node copies the
 * fetcher's entries into the node's own arrays and starts the rotation task, which draws a slot
 * and shows its picture and name. The drawn slot stays in rand, which is how open_link finds the
 * game on show.
 */
#include "game/promo/native_icon_ad.h"

#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"
#include "game/promo/links.h"
#include "game/promo/promo_settings.h"
#include "game/promo/view_support.h"

namespace game {

void native_icon_ad::on_enable() {
    // Hidden, the node runs nothing more until it is shown again.
    if (!promo::reachable()) {
        node().set_active(false);
        return;
    }
    // A search that finds nothing keeps the fetcher set earlier, and the copy below can still use
    // it.
    if (Get_Data_From_Server* f = promo::find_fetcher()) server_script = f;
    if (const Get_Data_From_Server* fetcher = server_script.get())
        promo::copy_native_entries(*fetcher, game_images, game_names, games_links);
    start_task(&native_icon_ad::rotation);
}

// Renews the reference only; the entries themselves are copied in on_enable.
void native_icon_ad::on_start() {
    if (Get_Data_From_Server* f = promo::find_fetcher()) server_script = f;
}

engine::Task native_icon_ad::rotation() {
    for (;;) {
        // Slots run from 1 to 5, so slot 0 is not drawn. The same slot can come up twice running,
        // which keeps one game on show for 6 s.
        rand = promo::view_draw(1, 5);
        engine::Image* i = icon.get();
        engine::Text* t = game_name.get();
        if (i && t) {
            i->picture = slot_of(game_images, rand);
            t->text = slot_of(game_names, rand);
        } else {
            // The loop goes on without its targets, so a debug build logs this again at each turn.
            promo::debug_error("Icon or game name " + node().name() + " is not assigned");
        }
        co_await engine::wait_seconds(kRotationSeconds);
    }
}

void native_icon_ad::open_link() {
    promo::open_link(slot_of(games_links, rand));
}

void native_icon_ad::open_sponsored_link() {
    promo::open_link(promo::promo_settings().privacy_policy);
}

}  // namespace game

using game::native_icon_ad;
ENGINE_REGISTER(native_icon_ad, engine::NodeScript) {
    r.field("icon", &native_icon_ad::icon);
    r.field("game_name", &native_icon_ad::game_name);
    r.field("game_images", &native_icon_ad::game_images);
    r.field("game_names", &native_icon_ad::game_names);
    r.field("games_links", &native_icon_ad::games_links);
    r.field("rand", &native_icon_ad::rand);
    r.field("server_script", &native_icon_ad::server_script);
    r.method<&native_icon_ad::open_link>("open_link");
    r.method<&native_icon_ad::open_sponsored_link>("open_sponsored_link");
    r.method<&native_icon_ad::rotation>("rotation");
}
