/*
 * Builds store addresses and publishes them in static strings shared by the whole process. On
 * creation a node fills its empty fields from the promotion settings and publishes the links for
 * its store; on start it publishes again. Because the strings are static, the last node to publish
 * decides what the buttons open.
 */
#include "game/promo/links.h"

#include "engine/device/device.h"
#include "engine/service/links.h"
#include "game/promo/promo_settings.h"

namespace game {

namespace promo {
void open_link(const std::string& url) {
    engine::service::links().open(url);
}
}  // namespace promo

std::string links::ios_link(const std::string& app_id) {
    return "itms-apps://" + promo::promo_settings().ios_store_host + "/app/id" + app_id;
}

std::string links::android_details_link(const std::string& package) {
    return promo::promo_settings().android_store + "store/apps/details?id=" + package;
}

void links::on_create() {
    const promo::PromoSettings& s = promo::promo_settings();
    const std::string own_page = android_details_link(engine::device().application_id);
    // Fills only an empty field, so a value already set on the node wins over the settings.
    const auto or_default = [](std::string& field, const std::string& value) {
        if (field.empty()) field = value;
    };
    or_default(android_app_link, own_page);
    or_default(android_more_games, own_page);
    or_default(ios_rate_app, s.ios_rate_app);
    or_default(ios_more_app, s.ios_more_app);
    or_default(amazon_app_link, "amzn://apps/android?p=" + s.amazon_package);
    // Must come after amazon_app_link is settled, because it extends that value: a node with its
    // own app link gets a more-games link built from it.
    or_default(amazon_more_games, amazon_app_link + "&showAll=1");
    fill(true);
}

void links::on_start() {
    fill(false);
}

void links::fill(bool creating) {
    if (plate_form == game_for::android) {
        rate_us_link = android_app_link;
        more_games_link = android_more_games;
        // Set at creation only, so the second fill at start leaves it alone; the Amazon branch
        // does not set it at all.
        if (creating) more_games_link1 = android_more_games;
    } else if (plate_form == game_for::amazon) {
        rate_us_link = amazon_app_link;
        more_games_link = amazon_more_games;
    }
    // Comes last because the device overrides plate_form: on iOS all three links are replaced,
    // whichever store the node names.
    if (engine::device().platform == engine::Platform::Ios) {
        rate_us_link = ios_link(ios_rate_app);
        more_games_link = ios_link(ios_more_app);
        more_games_link1 = more_games_link;
    }
}

}  // namespace game

using game::links;
ENGINE_REGISTER(links, engine::NodeScript) {
    r.field("plate_form", &links::plate_form);
    r.field("android_app_link", &links::android_app_link);
    r.field("android_more_games", &links::android_more_games);
    r.field("ios_rate_app", &links::ios_rate_app);
    r.field("ios_more_app", &links::ios_more_app);
    r.field("amazon_app_link", &links::amazon_app_link);
    r.field("amazon_more_games", &links::amazon_more_games);
    r.static_value("rate_us_link", &links::rate_us_link);
    r.static_value("more_games_link", &links::more_games_link);
    r.static_value("more_games_link1", &links::more_games_link1);
}
