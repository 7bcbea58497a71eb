/*
 * Keeps the promotion views' hooks in three shared lists and answers two questions about ads by
 * asking the manager by name, with a default when it gives no usable answer.
 */
#include "game/core/ad_fallbacks.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/ads/ads_removed.h"
#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game {

void FallbackList::add(const engine::NodeScript* owner, std::function<void()> hook) {
    // Dropping the old hook first keeps one per owner; the new one goes to the end.
    remove(owner);
    hooks_.emplace_back(owner, std::move(hook));
}

void FallbackList::remove(const engine::NodeScript* owner) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(),
                                [&](const auto& h) { return h.first == owner; }),
                 hooks_.end());
}

void FallbackList::raise() const {
    // Hooks may change the list while it runs, so the loop walks a copy; one removed midway still
    // runs this time.
    const auto copy = hooks_;
    for (const auto& [owner, hook] : copy) hook();
}

FallbackList& On_Show_Custom_Interstitial() {
    static FallbackList list;
    return list;
}
FallbackList& On_Show_Custom_Banner() {
    static FallbackList list;
    return list;
}
FallbackList& On_Hide_Custom_Banner() {
    static FallbackList list;
    return list;
}

namespace {
bool ask_manager(const char* method, bool when_absent) {
    engine::NodeScript* manager = find_script_named(scripts::Advertisements);
    if (!manager) return when_absent;
    engine::json answer;
    if (!engine::world().call(manager, method, {}, &answer, engine::SendMode::Quiet))
        return when_absent;
    // An answer that is not a boolean counts as none.
    return answer.is_boolean() ? answer.get<bool>() : when_absent;
}
}  // namespace

bool CanShowAds() {
    return ask_manager(methods::CanShowAds, !ads::ads_removed());
}

bool IsBannerOnScreen() {
    return ask_manager(methods::IsBannerOnScreen, false);
}

}  // namespace game
