/*
 * Shows a full-screen promotion on request and opens its link when tapped. While enabled, the
 * script listens to On_Show_Custom_Interstitial; a show picks a slot, refreshes it from the
 * fetcher, counts a "home" impression and displays the picture. random_number_for_links keeps the
 * slot shown, so open_game follows the link that belongs to the picture on screen.
 */
#include "game/promo/Custom_Interstitial.h"

#include "engine/device/device.h"
#include "game/core/ad_fallbacks.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/Ads_Count_Analytics.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"
#include "game/promo/catalogue_text.h"
#include "game/promo/links.h"
#include "game/promo/promo_settings.h"
#include "game/promo/view_support.h"

namespace game {

namespace {
// Both lists are grown to at least this length, so slots 0 to 4 exist before a show uses them.
constexpr int kMinSlots = 5;
}

// A failed search keeps the reference already held, such as one assigned in the scene.
void Custom_Interstitial::find_fetcher() {
    if (Get_Data_From_Server* f = promo::find_fetcher()) server_obj = f;
}

void Custom_Interstitial::on_start() {
    random_number_for_links = Get_Data_From_Server::inst_random_no;
    close_btn();
    find_fetcher();
}

// The listener is registered under this, and on_disable removes it by the same key; left in place,
// it would still call into a disabled script.
void Custom_Interstitial::on_enable() {
    find_fetcher();
    On_Show_Custom_Interstitial().add(this, [this] { Show_Custom_Interstitial(); });
    if (!CanShowAds()) close_btn();
}

void Custom_Interstitial::on_disable() {
    On_Show_Custom_Interstitial().remove(this);
}

void Custom_Interstitial::Show_Custom_Interstitial() {
    if (!promo::reachable()) {
        close_btn();
        return;
    }
    set_active(TimerImageObj, true);
    // inst_counter is the slot of the newest picture fetched: 3 after three pictures, and 0 before
    // the first, which shows the designer's entry 0. The value 5 is replaced by a draw.
    int k = Get_Data_From_Server::inst_counter;
    if (k == 5) k = promo::view_draw(1, 4);
    random_number_for_links = k;
    if (inst_images.size() < kMinSlots) inst_images.resize(kMinSlots);
    if (links.size() < kMinSlots) links.resize(kMinSlots);
    if (const Get_Data_From_Server* fetcher = server_obj.get()) {
        const std::string link = fetcher->get_inst_link(k);
        const engine::PictureRef picture = fetcher->get_inst_image(k);
        // Link and picture are replaced together or not at all, so a designer's picture never gets
        // a downloaded link.
        if (!link.empty() && picture &&
            promo::links_elsewhere(link, engine::device().application_id)) {
            promo::put_slot(links, k, link);
            promo::put_slot(inst_images, k, picture);
        }
    }
    engine::SceneNode* counters = tagged(tags::ads_obj);
    // Needs Ads_Count_Analytics on the node tagged ads_obj. Designer's pictures are counted as
    // well as downloaded ones.
    if (auto* count = counters ? counters->get_script<Ads_Count_Analytics>() : nullptr)
        count->Push_Ad_Data("home");
    if (engine::Image* bg = inst_bg.get()) {
        bg->node().set_active(true);
        bg->picture = slot_of(inst_images, k);
    }
}

void Custom_Interstitial::open_game() {
    promo::open_link(slot_of(links, random_number_for_links));
    close_btn();
}

void Custom_Interstitial::open_privacy() {
    promo::open_link(promo::promo_settings().privacy_policy);
    close_btn();
}

void Custom_Interstitial::close_btn() {
    if (engine::Image* bg = inst_bg.get()) bg->node().set_active(false);
}

}  // namespace game

using game::Custom_Interstitial;
ENGINE_REGISTER(Custom_Interstitial, engine::NodeScript) {
    r.field("TimerImageObj", &Custom_Interstitial::TimerImageObj);
    r.field("inst_bg", &Custom_Interstitial::inst_bg);
    r.field("inst_images", &Custom_Interstitial::inst_images);
    r.field("links", &Custom_Interstitial::links);
    r.field("server_obj", &Custom_Interstitial::server_obj);
    r.field("random_number_for_links", &Custom_Interstitial::random_number_for_links);
    r.method<&Custom_Interstitial::Show_Custom_Interstitial>("Show_Custom_Interstitial");
    r.method<&Custom_Interstitial::open_game>("open_game");
    r.method<&Custom_Interstitial::open_privacy>("open_privacy");
    r.method<&Custom_Interstitial::close_btn>("close_btn");
}
