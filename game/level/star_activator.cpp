/*
 * Shows or hides each star node in a row to match a count.
 */
#include "game/level/star_activator.h"

namespace game {

void star_activator::activate_stars(int count) {
    // A count of 2 shows indices 0 and 1; 0 or less hides all.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::SceneNode* star = stars[i].get())
            star->set_active(static_cast<int>(i) + 1 <= count);
}

}  // namespace game

using game::star_activator;
ENGINE_REGISTER(star_activator, engine::NodeScript) {
    r.field("stars", &star_activator::stars);
    r.method<&star_activator::activate_stars>("activate_stars");
}
