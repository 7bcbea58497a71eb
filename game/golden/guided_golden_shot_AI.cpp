/*
 * Takes a battle turn from setup to score. start_your_behaviour prepares the scene for the side
 * whose turn it is, on_update then polls until the shot is settled, and end_turn stores the score
 * and either loads the level scene again or shows the result. The turn number is read from
 * InGameGUI::remain_round, and the scores live in the static player_side and opponent_side because
 * each reload replaces the instance. Outside game mode 1 the setup still runs, as a player's turn,
 * but no turn is ever ended here.
 */
#include "game/golden/guided_golden_shot_AI.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/golden/MouseLook_AI.h"
#include "game/golden/golden_effect_controller.h"
#include "game/golden/guided_golden_shot.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/level_support.h"
#include "game/progress/Getting_Input.h"
#include "game/progress/game_data.h"
#include "game/progress/menu_support.h"
#include "game/rifle/Gun.h"
#include "game/rifle/MouseLook.h"

namespace game {

void guided_golden_shot_AI::on_start() {
    game_mode = game_data::Instance()->gameMode;
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_ = gui->get_script<InGameGUI>();
}

// Disabling ends the bot's shot task; the player's controls must not stay switched off.
void guided_golden_shot_AI::on_disable() {
    if (shooting_) {
        shooting_ = false;
        // This is the class's own flag. guided_golden_shot has a separate static of the same name,
        // and turn_is_settled reads both.
        is_auto_shot = false;
        set_player_control(true);
    }
}

void guided_golden_shot_AI::show_objs(bool show) {
    for (const engine::NodeRef& obj : objs_to_disable) {
        if (engine::SceneNode* n = obj.get())
            n->set_active(show);
        else
            engine::log_info("guided_golden_shot Error : Obj not found");
    }
}

// Kept between the calls: a disabled script is no longer found by a live-only search.
void guided_golden_shot_AI::take_player_scripts() {
    // Each reference is looked up only while empty, so values set by the scene are kept. A missing
    // player leaves the references as they are.
    if (!player) player = tagged(tags::Player);
    engine::SceneNode* p = player.get();
    if (!p) return;
    if (!mouse_look_script) mouse_look_script = p->get_script<MouseLook>();
    if (!mouse_look_AI_script) mouse_look_AI_script = p->get_script<MouseLook_AI>();
    if (!controller_) controller_ = p->get_script_in_children<engine::FirstPersonController>();
}

// Covers the player's look and walking scripts only; the bot's look script keeps the state that
// the turn setup gave it.
void guided_golden_shot_AI::set_player_control(bool enabled) {
    take_player_scripts();
    if (MouseLook* look = mouse_look_script.get()) look->set_enabled(enabled);
    if (engine::FirstPersonController* c = controller_.get()) c->set_enabled(enabled);
}

void guided_golden_shot_AI::start_your_behaviour() {
    // The level start may call before this script's first frame, when the mode is not read yet.
    game_mode = game_data::Instance()->gameMode;
    // Repeats the lookup of on_start for the same reason: this call may come first.
    if (!gui_)
        if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_ = gui->get_script<InGameGUI>();
    const int turn = InGameGUI::remain_round;
    // A count of 0 or 1 means a new battle, so the records of the last one are dropped. On later
    // turns they must stay, as they hold the scores so far.
    if (game_mode == 1 && turn <= 1) {
        player_side = {};
        opponent_side = {};
    }
    // The name the match panel showed, also for a player who never typed one.
    player_side.playerName = Getting_Input::shown_name(game_data::Instance()->mPlayer_name);
    opponent_side.playerName = game_data::Instance()->oPlayer_name;

    if (engine::SceneNode* ch = cross_hair.get(); ch && !ch->active_self()) ch->set_active(true);
    // The references have to be in hand before the branches below switch any of these scripts off.
    take_player_scripts();
    const bool player_turn = is_player_turn(game_mode, turn);
    if (player_turn) {
        // The message toggles the scope, so sending it while zoomed lowers it and the player's
        // turn starts unzoomed.
        if (Gun::Zooming) engine::world().send(player.get(), msg::zoom_pressed);
        // The scene restarts for every turn, so the round comes from the process-wide count.
        if (game_mode == 1) current_round = round_of(turn) + 1;
        // On turn 5 of a battle round_of gives 2, so the text reads 3. In other modes the field's
        // own value is shown.
        level::show_text(current_round_text, std::to_string(current_round));
        set_active(battle_round_panel, true);
        start_task(&guided_golden_shot_AI::hide_round_panel);
        show_objs(true);
        // One look script goes off before the other comes on, here and in the other branch, so the
        // two do not steer the view together.
        if (MouseLook_AI* bot = mouse_look_AI_script.get()) bot->set_enabled(false);
        if (MouseLook* look = mouse_look_script.get()) look->set_enabled(true);
        set_active(time_controller, true);
    } else {
        current_round += 1;
        show_objs(false);
        if (MouseLook* look = mouse_look_script.get()) look->set_enabled(false);
        if (MouseLook_AI* bot = mouse_look_AI_script.get()) bot->set_enabled(true);
    }
    if (game_mode == 1) {
        const std::string name = player_turn ? player_side.playerName : opponent_side.playerName;
        // Turns 3 and 4 both belong to round index 1, so both read "ROUND 2", the first with "YOUR
        // TURN" and the second with the opponent's name.
        level::show_text(turn_text, translated("ROUND") + " " + std::to_string(round_of(turn) + 1) +
                                        "  -  " + (player_turn ? translated("YOUR TURN") : name));
        // Set in battle mode only; without it on_update never starts end_turn.
        turn_started_ = true;
    }
}

// Runs as a task so that the turn setup returns at once while the panel stays up for a second.
engine::Task guided_golden_shot_AI::hide_round_panel() {
    co_await engine::wait_seconds(1);
    set_active(battle_round_panel, false);
}

void guided_golden_shot_AI::play_golden_shot(engine::NodeRef /*target*/) {
    // Both flags go up before the first wait: is_auto_shot keeps the turn from counting as
    // settled, and shooting_ lets on_disable hand the controls back.
    is_auto_shot = true;
    shooting_ = true;
    start_task(&guided_golden_shot_AI::bot_shot);
}

// The bot fires where its aim points: the camera is not turned to the target here.
engine::Task guided_golden_shot_AI::bot_shot() {
    // Taken before the scripts are disabled below, so that they can be enabled again after the
    // shot.
    take_player_scripts();
    co_await engine::wait_seconds(0.1);
    set_player_control(false);
    co_await engine::next_frame();
    co_await engine::wait_seconds(0.15);
    if (!Gun::Zooming) engine::world().send(player.get(), msg::zoom_pressed);
    co_await engine::wait_seconds(0.15);
    show_objs(true);
    // Raised ahead of the trigger message, so code that handles the shot can already see it as the
    // opponent's.
    InGameGUI::is_opponent_round = true;
    engine::world().send(player.get(), msg::shoot_pressed);
    set_player_control(true);
    // is_auto_shot stays up for this long after the trigger, which holds back the end of the turn
    // even if the shot is decided at once.
    co_await engine::wait_seconds(0.2);
    is_auto_shot = false;
    shooting_ = false;
}

// The turn's shot has been decided and its cinematic is over.
bool guided_golden_shot_AI::turn_is_settled() const {
    // Without a GUI or its game manager the turn counts as unsettled. game_end_called stays set
    // once raised, so the turn settles on the first frame on which the cinematic and both
    // automatic shots are over.
    const InGameGUI* gui = gui_.get();
    const GameManager* gm = gui ? gui->game_manager.get() : nullptr;
    return gm && gm->game_end_called && !golden_effect_controller::is_golden_bullet &&
           !is_auto_shot && !guided_golden_shot::is_auto_shot;
}

void guided_golden_shot_AI::on_update() {
    // The battle hides the level's HUD; its own panel shows the same clock.
    if (const InGameGUI* gui = gui_.get())
        if (const engine::Text* shown = gui->time_remain_text.get())
            level::show_text(clock_text, shown->text);
    if (!turn_started_ || turn_ending_ || !turn_is_settled()) return;
    // Raised before the task starts, because the settled state lasts through the task's wait and
    // each frame would otherwise start another end_turn. It is not lowered again; the next turn
    // has a new instance.
    turn_ending_ = true;
    start_task(&guided_golden_shot_AI::end_turn);
}

engine::Task guided_golden_shot_AI::end_turn() {
    // Copied before the wait, since leave_btn_pressed can set the count to 0 meanwhile and the
    // rest of the task must still speak of this turn.
    const int turn = InGameGUI::remain_round;
    const bool player_turn = is_player_turn(game_mode, turn);
    // Neither side may fire again while the turn's score is shown.
    show_objs(false);
    if (MouseLook_AI* bot = mouse_look_AI_script.get()) bot->set_enabled(false);
    const InGameGUI* gui = gui_.get();
    // InGameGUI starts its score at 0 in each scene that has a level definition, so this is the
    // score of this turn alone.
    const int score = gui ? gui->current_score : 0;
    const int round = round_of(turn);
    (player_turn ? player_side : opponent_side).SetRoundScore(round, score);
    // The opponent shoots second, so after an even turn both scores of the round are known. Equal
    // scores give the round to neither side.
    if (!player_turn) {
        const RoundData* mine = player_side.GetRoundData(round);
        const RoundData* theirs = opponent_side.GetRoundData(round);
        if (mine && theirs && mine->score != theirs->score)
            (mine->score > theirs->score ? player_side : opponent_side).SetRoundWin(round);
    }
    co_await engine::wait_seconds(seconds_between_turns);
    // Falls back to the fixed number of rounds when the level gives none.
    const int rounds = gui && gui->total_round > 0 ? gui->total_round : ShootingPlayer::kRounds;
    // A round is two turns: with 3 rounds, turn 5 loads the scene again and turn 6 leads to the
    // result.
    if (turn < 2 * rounds) {
        // Between turns the scene restarts directly; the level start counts the next turn.
        engine::game_time().set_time_scale(1);
        engine::world().scenes().load(scenes::level);
    } else {
        show_result();
    }
}

void guided_golden_shot_AI::show_result() {
    const int mine = player_side.total_score();
    const int theirs = opponent_side.total_score();
    // Both comparisons are strict, so after a draw neither side is marked as the winner.
    player_side.isWin = mine > theirs;
    opponent_side.isWin = theirs > mine;
    const char* title = mine > theirs ? "YOU WIN" : (mine < theirs ? "YOU LOSE" : "DRAW");
    level::show_text(result_title_text, translated(title));
    // A side named "Bot" with rounds of 8 and 10 gives "Bot:  8  10  =  " followed by its total.
    const auto line = [](const ShootingPlayer& side) {
        std::string s = side.playerName + ":";
        for (const RoundData& r : side.rounds) s += "  " + std::to_string(r.score);
        return s + "  =  " + std::to_string(side.total_score());
    };
    level::show_text(player_score_text, line(player_side));
    level::show_text(opponent_score_text, line(opponent_side));
    // The bot's last shot leaves the scope up, and on a short screen the turn's panel would
    // run under the result: it is read without either.
    if (Gun::Zooming) engine::world().send(player.get(), msg::zoom_pressed);
    set_active(battle_panel, false);
    set_active(result_panel, true);
    engine::log_info("battle over: " + std::to_string(mine) + " to " + std::to_string(theirs));
}

}  // namespace game

using game::guided_golden_shot_AI;
// The names in quotes are separate from the C++ identifiers, so renaming a member need not change
// them. The two sides' records are not registered and are reached from C++ only.
ENGINE_REGISTER(guided_golden_shot_AI, engine::NodeScript) {
    using S = guided_golden_shot_AI;
    r.field("time_controller", &S::time_controller);
    r.field("objs_to_disable", &S::objs_to_disable);
    r.static_value("is_auto_shot", &S::is_auto_shot);
    r.field("player", &S::player);
    r.field("game_mode", &S::game_mode);
    r.field("mouse_look_script", &S::mouse_look_script);
    r.field("mouse_look_AI_script", &S::mouse_look_AI_script);
    r.field("battle_round_panel", &S::battle_round_panel);
    r.field("cross_hair", &S::cross_hair);
    r.field("current_round_text", &S::current_round_text);
    r.field("current_round", &S::current_round);
    r.field("result_panel", &S::result_panel);
    r.field("result_title_text", &S::result_title_text);
    r.field("player_score_text", &S::player_score_text);
    r.field("opponent_score_text", &S::opponent_score_text);
    r.field("turn_text", &S::turn_text);
    r.field("clock_text", &S::clock_text);
    r.field("battle_panel", &S::battle_panel);
    r.field("seconds_between_turns", &S::seconds_between_turns);
    r.method<&S::start_your_behaviour>("start_your_behaviour");
    r.method<&S::play_golden_shot>("play_golden_shot");
    r.method<&S::bot_shot>("bot_shot");
    r.method<&S::hide_round_panel>("hide_round_panel");
    r.method<&S::end_turn>("end_turn");
}
