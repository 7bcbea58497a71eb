/*
 * Shows the two sides of a battle while an opponent is being searched for. The player's side is
 * read from the shared game_data, while the opponent's is taken from the record passed in and
 * written back to game_data. Matching and Matched switch the searching animation, which starts
 * hidden.
 */
#include "game/progress/UI_Battle_MatchPlayerUI.h"

#include "engine/core/random.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/Getting_Input.h"
#include "game/progress/game_data.h"

namespace game {

namespace {
std::string two_digits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

std::string UI_Battle_MatchPlayerUI::match_time_text(int seconds) {
    const int s = seconds < 0 ? 0 : seconds;
    // Whole hours are dropped first: 3725 leaves 125 seconds, shown as 02:05.
    return two_digits(s % 3600 / 60) + ":" + two_digits(s % 60);
}

void UI_Battle_MatchPlayerUI::on_start() {
    set_active(matchingUI, false);
}

void UI_Battle_MatchPlayerUI::SetMatchTime(int seconds) {
    // The field keeps the value as given, even a negative one; only the text is held at 00:00.
    matchTime = seconds;
    level::show_text(matchTimeText, match_time_text(seconds));
}

void UI_Battle_MatchPlayerUI::SetMPlayerData(const ShootingPlayer& /*player*/) {
    const game_data* data = game_data::Instance();
    level::show_text(mPlayerName, Getting_Input::shown_name(data->mPlayer_name));
    // Without a chosen image the icon keeps the picture it already has.
    if (engine::Image* icon = mPlayerIcon.get())
        if (!data->mplayer_image.empty()) icon->picture = data->mplayer_image;
}

void UI_Battle_MatchPlayerUI::SetOPlayerData(ShootingPlayer& player) {
    // The drawn avatar is stored in the caller's record, so the panel and game_data below both
    // show the same one. An empty list leaves the record's own icon in use.
    if (!avatar.empty())
        player.playerIcon = avatar[static_cast<size_t>(
            engine::random().range_int(0, static_cast<int>(avatar.size()) - 1))];
    if (engine::Image* icon = oPlayerIcon.get()) {
        icon->picture = player.playerIcon;
        icon->node().set_active(true);
    }
    level::show_text(oPlayerName, player.playerName);
    if (engine::Text* name = oPlayerName.get()) name->node().set_active(true);
    game_data* data = game_data::Instance();
    // The name is taken as it stands in the record, so it must be set before this call.
    data->set_oplayer_name(player.playerName);
    data->set_oplayer_image(player.playerIcon);
}

void UI_Battle_MatchPlayerUI::Matching() {
    set_active(matchingUI, true);
}

void UI_Battle_MatchPlayerUI::Matched() {
    set_active(matchingUI, false);
}

}  // namespace game

using game::UI_Battle_MatchPlayerUI;
ENGINE_REGISTER(UI_Battle_MatchPlayerUI, engine::NodeScript) {
    using S = UI_Battle_MatchPlayerUI;
    r.field("mPlayerIcon", &S::mPlayerIcon);
    r.field("mPlayerName", &S::mPlayerName);
    r.field("oPlayerIcon", &S::oPlayerIcon);
    r.field("oPlayerName", &S::oPlayerName);
    r.field("matchTimeText", &S::matchTimeText);
    r.field("matchingUI", &S::matchingUI);
    r.field("avatar", &S::avatar);
    r.field("matchTime", &S::matchTime);
    r.method<&S::SetMatchTime>("SetMatchTime");
    r.method<&S::Matching>("Matching");
    r.method<&S::Matched>("Matched");
}
