/*
 * Looks up the services node at start and, on a press, asks its fetcher for a random link, falling
 * back to the more-games link.
 */
#include "game/promo/Top_new_games.h"

#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/links.h"

namespace game {

void Top_new_games::on_start() {
    // Replaced only when the tagged node is found, so a reference already held is not cleared.
    if (engine::SceneNode* services = tagged(tags::ads_obj)) ads_obj = services;
}

void Top_new_games::open_top_new_game() {
    engine::SceneNode* services = ads_obj.get();
    const auto* fetcher = services ? services->get_script<Get_Data_From_Server>() : nullptr;
    // A missing node, a missing fetcher and an empty slot all become an empty string, so one test
    // picks the fallback.
    const std::string link = fetcher ? fetcher->get_me_random_inst_link() : std::string();
    const std::string& target = link.empty() ? links::more_games_link1 : link;
    // With no more-games link either (an Amazon build), there is nothing to open.
    if (!target.empty()) promo::open_link(target);
}

}  // namespace game

using game::Top_new_games;
ENGINE_REGISTER(Top_new_games, engine::NodeScript) {
    r.field("ads_obj", &Top_new_games::ads_obj);
    r.method<&Top_new_games::open_top_new_game>("open_top_new_game");
}
