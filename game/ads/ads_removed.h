#pragma once
// The removal of ads, bought in the store: "RemoveAds" holds 1 once removed, 0 when
// restored, and stays until restored. Gated buttons and the ad manager read it here.
namespace game::ads {

bool ads_removed();
// Stores the choice. The ad manager, when it runs, also hides its banner on a removal.
void set_ads_removed(bool removed);

}  // namespace game::ads
