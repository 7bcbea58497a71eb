/*
 * Gives one button two roles, chosen by the stored answer to the rating question. Enabling and
 * starting the node both run Do_Rate_Us_Things, which sets picture, label and click action afresh,
 * so it must stay harmless to repeat. The click itself goes through call_listner to a link
 * published by the links script.
 */
#include "game/promo/rate_us_check.h"

#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/links.h"

namespace game {
namespace {

// Searches depth first: a child's own text, then everything below that child, then the next
// sibling. Returns null when there is none.
engine::Text* text_below(engine::SceneNode& node) {
    for (engine::SceneNode* child : node.children()) {
        if (auto* t = child->get_script<engine::Text>()) return t;
        if (auto* t = text_below(*child)) return t;
    }
    return nullptr;
}

// Only a stored 0 counts as a refusal; an unanswered -1 still asks for a rating.
bool wants_rating() {
    return engine::prefs().get(keys::yes_no_rate_us) != 0;
}

}  // namespace

void rate_us_check::on_enable() {
    Do_Rate_Us_Things();
}

void rate_us_check::on_start() {
    Do_Rate_Us_Things();
}

void rate_us_check::Do_Rate_Us_Things() {
    if (!text) text = text_below(node());
    const bool rate = wants_rating();
    if (engine::Image* image = buttonImage.get()) {
        const engine::PictureRef& look = rate ? rateUSSprite : moreGamesSprite;
        // A picture that is not set leaves the image as it is.
        if (look) image->picture = look;
    }
    std::string label = rate ? "RATE US" : "MORE GAMES";
    label = translated(label);
    if (engine::Text* t = text.get()) t->text = label;
    if (auto* button = node().get_script<engine::Button>()) {
        // Earlier actions are removed first, since this runs on both enable and start and one
        // click would otherwise open the link twice.
        button->onClick.clear();
        button->remove_all_listeners();
        button->add_listener([this] { call_listner(); });
    }
}

// Reads the stored answer at the click, so an answer given since the label was set already counts.
void rate_us_check::call_listner() {
    promo::open_link(wants_rating() ? links::rate_us_link : links::more_games_link);
}

}  // namespace game

using game::rate_us_check;
ENGINE_REGISTER(rate_us_check, engine::NodeScript) {
    r.field("text", &rate_us_check::text);
    r.field("buttonImage", &rate_us_check::buttonImage);
    r.field("rateUSSprite", &rate_us_check::rateUSSprite);
    r.field("moreGamesSprite", &rate_us_check::moreGamesSprite);
    r.method<&rate_us_check::Do_Rate_Us_Things>("Do_Rate_Us_Things");
    r.method<&rate_us_check::call_listner>("call_listner");
}
