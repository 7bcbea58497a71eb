#pragma once
// The ad routines the level controller and the main menu both carry, written once: a
// bottom banner, hiding it, an interstitial with or without the release-date and country
// gates, and the remove-ads button.
#include <optional>
#include <string>

#include "engine/core/node_ref.h"
#include "game/ads/ad_types.h"

namespace game::ads {

void Show_Banner();
void Hide_Banner();
// `ad_is` names a preferred network ("unity", "facebook", ...; exact spelling); any other
// text asks for any network.
void show_ad_without_date_checker(const std::string& ad_is);
// The same, only once the release-date gate is open and the country gate is not closed.
void show_ad_with_date_checker(const std::string& ad_is);
// Sends "buy_remove_ads" to the services node, looked up on the first press and kept in
// `ads_obj`; nothing without one.
void remove_ads(engine::NodeRef& ads_obj, bool& looked_up);

// The network an `ad_is` keyword names, or none.
std::optional<AdNetworkId> network_for_keyword(const std::string& ad_is);
// "which_country" is "Pakistan" and the boot scene did not bypass the gate.
bool country_gate_closed();

}  // namespace game::ads
