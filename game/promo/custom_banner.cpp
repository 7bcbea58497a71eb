/*
 * Keeps at most one node of its list active by hiding all of them before showing a drawn one. The
 * link methods are separate from that rotation and only build an address and open it.
 */
#include "game/promo/custom_banner.h"

#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/links.h"
#include "game/promo/view_support.h"

namespace game {

void custom_banner::on_enable() {
    node().set_tag(tags::custom_banner);
    // The close at the end of this hook hides the banner shown here, so enabling leaves all of
    // them hidden until on_btn_banner is called again.
    on_btn_banner();
    if (engine::SceneNode* services = tagged(tags::ads_obj)) ads_Object = services;
    close_btn_banner();
}

void custom_banner::on_btn_banner() {
    close_btn_banner();
    // An empty list must stop here: the draw below would otherwise run from 0 to -1 and its result
    // would index nothing.
    if (banners.empty()) return;
    const int pick = promo::view_draw(0, static_cast<int>(banners.size()) - 1);
    set_active(banners[static_cast<size_t>(pick)], true);
}

void custom_banner::close_btn_banner() {
    for (const engine::NodeRef& b : banners) set_active(b, false);
}

void custom_banner::more_game_pressed_1() {
    promo::open_link(links::more_games_link1);
}

void custom_banner::open_link(const std::string& id) {
    promo::open_link(links::android_details_link(id));
}

}  // namespace game

using game::custom_banner;
ENGINE_REGISTER(custom_banner, engine::NodeScript) {
    r.field("banners", &custom_banner::banners);
    r.field("ads_Object", &custom_banner::ads_Object);
    r.method<&custom_banner::on_btn_banner>("on_btn_banner");
    r.method<&custom_banner::close_btn_banner>("close_btn_banner");
    r.method<&custom_banner::more_game_pressed_1>("more_game_pressed_1");
    r.method<&custom_banner::open_link>("open_link");
}
