/*
 * Holds plain values that scripts share through the static Instance(), so one screen can write
 * what another reads later. The inline setters store what they are given without checks. The main
 * menu's play button writes gameMode through Instance() without testing the pointer, so the
 * instance has to be set before that button can be pressed.
 */
#pragma once
// The run-wide record of the chosen rifle, the game mode and the two battle players.
#include <string>

#include "engine/core/node.h"

namespace game {

class game_data : public engine::NodeScript {
    ENGINE_SCRIPT(game_data)
  public:
    std::string mPlayer_name;
    std::string mplayer_continent;
    engine::PictureRef mplayer_image;
    std::string mplayer_rank;
    std::string oPlayer_name;
    std::string oplayer_continent;
    engine::PictureRef oplayer_image;
    std::string oplayer_rank;
    int ist_clip_size = 1;
    int ist_damage = 1;
    int zoom = 1;
    int gameMode = 0;  // 0 mission levels, 1 battle

    static game_data* Instance();
    // Takes the base type, so the compiler accepts any NodeScript here, not just a game_data.
    static void set_Instance(engine::NodeScript* object);

    // The rifle number has no field in this class, unlike the values around it, so access goes
    // through this pair.
    int get_ist_weapon_no();
    void set_ist_weapon_no(int n);
    int get_gameMode() const { return gameMode; }
    void set_gameMode(int mode) { gameMode = mode; }
    void set_mplayer_name(const std::string& v) { mPlayer_name = v; }
    void set_mplayer_continent(const std::string& v) { mplayer_continent = v; }
    void set_mplayer_rank(const std::string& v) { mplayer_rank = v; }
    void set_mplayer_image(const engine::PictureRef& v) { mplayer_image = v; }
    void set_oplayer_name(const std::string& v) { oPlayer_name = v; }
    void set_oplayer_continent(const std::string& v) { oplayer_continent = v; }
    void set_oplayer_rank(const std::string& v) { oplayer_rank = v; }
    void set_oplayer_image(const engine::PictureRef& v) { oplayer_image = v; }
};

}  // namespace game
