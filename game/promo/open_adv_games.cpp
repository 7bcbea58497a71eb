/*
 * Turns one store identifier into the current platform's store address and hands it to
 * promo::open_link.
 */
#include "game/promo/open_adv_games.h"

#include "engine/device/device.h"
#include "game/promo/links.h"

namespace game {

// pkg_id is a package name on Android and desktop but an app id on iOS, where "123" gives an
// address ending in "/app/id123".
void open_adv_games::open_link(const std::string& pkg_id) {
    // The desktop player stands in for an Android device.
    switch (engine::device().platform) {
        case engine::Platform::Android:
        case engine::Platform::Desktop:
            promo::open_link(links::android_details_link(pkg_id));
            break;
        case engine::Platform::Ios:
            promo::open_link(links::ios_link(pkg_id));
            break;
    }
}

}  // namespace game

using game::open_adv_games;
ENGINE_REGISTER(open_adv_games, engine::NodeScript) {
    r.method<&open_adv_games::open_link>("open_link");
}
