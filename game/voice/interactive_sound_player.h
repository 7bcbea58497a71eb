#pragma once
// The voice-line player of a level (its node is tagged "interactive_sound"): every spoken line
// and a few effect sounds, each a one-shot on the node's own source. Lines play at once
// ("direct"), through a one-place queue so that one family of lines does not talk over itself
// ("queued"), or only while the source is silent ("skip"). The sound switch silences all.
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/node.h"

namespace game {

class interactive_sound_player : public engine::NodeScript {
    ENGINE_SCRIPT(interactive_sound_player)
  public:
    engine::ScriptRef<engine::AudioSource> audio_player;
    engine::ClipRef complete_sound;
    engine::ClipRef bullet_hit_sound;
    engine::ClipRef click;
    std::vector<engine::ClipRef> mans_left;
    engine::ClipRef dont_waste_bullet;
    engine::ClipRef golden_bullet;
    engine::ClipRef head_shot;
    std::vector<engine::ClipRef> kill_them_all;
    engine::ClipRef looser;
    std::vector<engine::ClipRef> mission_accom;
    engine::ClipRef open_fire;
    engine::ClipRef random_military_sound;
    engine::ClipRef request_air_support;
    engine::ClipRef shoot_for_head;
    engine::ClipRef try_again;
    engine::ClipRef try_some_time;
    engine::ClipRef under_heavy_fire;
    engine::ClipRef you_are_notgood;
    engine::ClipRef you_not_forjob;
    engine::ClipRef you_are_spotted;
    std::vector<engine::ClipRef> generic_mission_fail;
    engine::ClipRef tick_final_click;
    engine::ClipRef bottle_smash;
    float generic_vol = 0.3f;
    bool is_queued = false;
    engine::ClipRef queued_clip;
    engine::ClipRef current_clip;

    void mission_complete();
    void play_mission_accomplished();
    void play_generic_mission_fail();
    void play_kill_them_all();
    void play_you_spotted();
    void play_dont_waste_bullet();
    void play_bottle_smash();
    void play_golden_shot();
    void play_request_air_support();
    void play_tick_at_final();
    void play_hit_sound();
    void click_sound();
    void play_looser();
    void play_random_military_sound();
    void play_mans_left(int n);
    void play_open_fire();
    void play_youare_notforjob();
    void play_youare_notgood();
    void play_head_shot();
    void play_shoot_for_head();
    void play_try_again();
    void try_some_othertime();
    void play_under_heavyfire();

    engine::Task play_queued(float wait);

  protected:
    void on_create() override;
    void on_start() override;

  private:
    // The three rules; each returns without sound while sounds are switched off.
    void direct(const engine::ClipRef& clip, float volume, const char* field);
    void queued(const engine::ClipRef& clip, const char* field);
    void skip(const engine::ClipRef& clip, const char* field);
    void direct_random(const std::vector<engine::ClipRef>& list, const char* list_name);
    void play(const engine::ClipRef& clip, float volume);
    // Whether the clip of the field can play; a missing one warns once and plays nothing.
    bool playable(const engine::ClipRef& clip, const char* field);
    bool source_playing() const;

    std::set<std::string> warned_;
};

}  // namespace game
