/*
 * Plays voice lines and effects through one audio source, with the public methods choosing a clip
 * and a rule for it. direct plays at once, skip gives up when the source is busy, and queued may
 * hold one clip back until a timed task plays it. is_queued, queued_clip and current_clip are the
 * state shared by queued and play_queued. The source is looked up in on_start, so until then play
 * has whatever audio_player already holds. The mute switch is read on each request and again when
 * a wait ends.
 */
#include "game/voice/interactive_sound_player.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/names.h"
#include "game/progress/GameManager1.h"

namespace game {

void interactive_sound_player::on_create() {
    node().set_tag(tags::interactive_sound);
}

void interactive_sound_player::on_start() {
    audio_player = node().get_script<engine::AudioSource>();
}

// A missing source counts as silent, so skip and queued go on to play, which then does nothing.
bool interactive_sound_player::source_playing() const {
    const engine::AudioSource* source = audio_player.get();
    return source && source->is_playing();
}

// A clip that names no file warns once, from the sound device; an empty field once, here.
bool interactive_sound_player::playable(const engine::ClipRef& clip, const char* field) {
    // A named clip must also load; has_value is false when the device returns no clip.
    if (!clip.empty()) return engine::audio::audio().load_clip(clip.name).has_value();
    // insert reports true only the first time a name is added, so each field warns once. Lists
    // pass the list's name, so all entries of one list share a single warning.
    if (warned_.insert(field).second)
        engine::log_warning(std::string("interactive_sound_player: no clip set in ") + field +
                            "; nothing is played");
    return false;
}

// Every sound here goes out through this call, so the null check on the source is needed only
// once.
void interactive_sound_player::play(const engine::ClipRef& clip, float volume) {
    if (engine::AudioSource* source = audio_player.get()) source->play_one_shot(clip, volume);
}

void interactive_sound_player::direct(const engine::ClipRef& clip, float volume,
                                      const char* field) {
    // Mute is tested before playable, so a muted request neither loads a clip nor uses up the
    // field's one warning.
    if (GameManager1::isSoundMute || !playable(clip, field)) return;
    play(clip, volume);
}

// A request made while the source is busy is dropped, not held for later.
void interactive_sound_player::skip(const engine::ClipRef& clip, const char* field) {
    if (GameManager1::isSoundMute || source_playing() || !playable(clip, field)) return;
    play(clip, generic_vol);
}

void interactive_sound_player::direct_random(const std::vector<engine::ClipRef>& list,
                                             const char* list_name) {
    if (GameManager1::isSoundMute) return;
    if (list.empty()) {
        // The empty clip is passed only for its warning; the result is not needed.
        playable({}, list_name);
        return;
    }
    // The list is not empty here, so the upper bound is at least 0; three entries give the bounds
    // 0 and 2.
    const int i = engine::random().range_int(0, static_cast<int>(list.size()) - 1);
    direct(list[static_cast<size_t>(i)], generic_vol, list_name);
}

// While one line waits, further requests play at once on top; the wait is the whole length of
// the last line of the family, counted from this request.
void interactive_sound_player::queued(const engine::ClipRef& clip, const char* field) {
    if (GameManager1::isSoundMute || !playable(clip, field)) return;
    // A silent source needs no wait. When a clip is already held, the new one plays now instead of
    // replacing it, because there is only one place to wait.
    if (!source_playing() || is_queued) {
        // Remembered so that a later request can take its length as the wait.
        current_clip = clip;
        play(clip, generic_vol);
        return;
    }
    // The source is busy but no line of this family has been noted, for instance when only direct
    // sounds have played. There is no length to wait for, so the request is dropped.
    if (current_clip.empty()) return;
    const auto info = engine::audio::audio().load_clip(current_clip.name);
    // Set before the task starts, so requests arriving during the wait take the immediate branch
    // above. play_queued clears it.
    is_queued = true;
    // Kept in a member because the task reads it after the wait, when the caller's reference may
    // be gone.
    queued_clip = clip;
    // A clip that cannot be loaded gives a wait of 0 seconds.
    start_task(&interactive_sound_player::play_queued, info ? info->length_seconds : 0.0f);
}

engine::Task interactive_sound_player::play_queued(float wait) {
    co_await engine::wait_seconds(wait);
    // Cleared even if the sound is muted by now; otherwise later requests would keep taking the
    // immediate branch.
    is_queued = false;
    // The held clip becomes the last line of the family, so the next wait is measured by its
    // length.
    current_clip = queued_clip;
    // The switch may have changed during the wait, so it is read again.
    if (!GameManager1::isSoundMute) play(current_clip, generic_vol);
}

// Goes out at volume 1, not generic_vol, which the random, queued and skip rules use.
void interactive_sound_player::mission_complete() {
    direct(complete_sound, 1, "complete_sound");
}
void interactive_sound_player::play_mission_accomplished() {
    direct_random(mission_accom, "mission_accom");
}
void interactive_sound_player::play_generic_mission_fail() {
    direct_random(generic_mission_fail, "generic_mission_fail");
}
void interactive_sound_player::play_kill_them_all() {
    direct_random(kill_them_all, "kill_them_all");
}
// Shares the single waiting place with the other queued lines, whichever method asks first.
void interactive_sound_player::play_you_spotted() {
    queued(you_are_spotted, "you_are_spotted");
}
void interactive_sound_player::play_dont_waste_bullet() {
    skip(dont_waste_bullet, "dont_waste_bullet");
}
void interactive_sound_player::play_bottle_smash() {
    queued(bottle_smash, "bottle_smash");
}
void interactive_sound_player::play_golden_shot() {
    skip(golden_bullet, "golden_bullet");
}
void interactive_sound_player::play_request_air_support() {
    direct(request_air_support, 1, "request_air_support");
}
void interactive_sound_player::play_tick_at_final() {
    direct(tick_final_click, 1, "tick_final_click");
}
void interactive_sound_player::play_hit_sound() {
    direct(bullet_hit_sound, 1, "bullet_hit_sound");
}
void interactive_sound_player::click_sound() {
    direct(click, 1, "click");
}
void interactive_sound_player::play_looser() {
    direct(looser, 1, "looser");
}
void interactive_sound_player::play_random_military_sound() {
    direct(random_military_sound, 1, "random_military_sound");
}
void interactive_sound_player::play_open_fire() {
    queued(open_fire, "open_fire");
}
void interactive_sound_player::play_youare_notforjob() {
    queued(you_not_forjob, "you_not_forjob");
}
void interactive_sound_player::play_youare_notgood() {
    queued(you_are_notgood, "you_are_notgood");
}
void interactive_sound_player::play_head_shot() {
    queued(head_shot, "head_shot");
}
void interactive_sound_player::play_shoot_for_head() {
    queued(shoot_for_head, "shoot_for_head");
}
void interactive_sound_player::play_try_again() {
    queued(try_again, "try_again");
}
void interactive_sound_player::try_some_othertime() {
    queued(try_some_time, "try_some_time");
}

void interactive_sound_player::play_under_heavyfire() {
    queued(you_not_forjob, "you_not_forjob");
    direct(under_heavy_fire, 1, "under_heavy_fire");
}

// The number indexes the list directly, so entry 0 belongs to n = 0. With four entries, 0 to 3 are
// accepted, while -1 and 4 are logged and play nothing.
void interactive_sound_player::play_mans_left(int n) {
    if (GameManager1::isSoundMute) return;
    // The range is tested before the entry is read. An empty entry also stops here, so it logs on
    // every call and does not reach the once-only warning in playable.
    if (n < 0 || n >= static_cast<int>(mans_left.size()) ||
        mans_left[static_cast<size_t>(n)].empty()) {
        engine::log_info("check mans left array! there is a problem");
        return;
    }
    direct(mans_left[static_cast<size_t>(n)], generic_vol, "mans_left");
}

}  // namespace game

using game::interactive_sound_player;
// The strings are separate from the C++ names, so renaming a member does not rename its registered
// entry.
ENGINE_REGISTER(interactive_sound_player, engine::NodeScript) {
    using S = interactive_sound_player;
    r.field("audio_player", &S::audio_player);
    r.field("complete_sound", &S::complete_sound);
    r.field("bullet_hit_sound", &S::bullet_hit_sound);
    r.field("click", &S::click);
    r.field("mans_left", &S::mans_left);
    r.field("dont_waste_bullet", &S::dont_waste_bullet);
    r.field("golden_bullet", &S::golden_bullet);
    r.field("head_shot", &S::head_shot);
    r.field("kill_them_all", &S::kill_them_all);
    r.field("looser", &S::looser);
    r.field("mission_accom", &S::mission_accom);
    r.field("open_fire", &S::open_fire);
    r.field("random_military_sound", &S::random_military_sound);
    r.field("request_air_support", &S::request_air_support);
    r.field("shoot_for_head", &S::shoot_for_head);
    r.field("try_again", &S::try_again);
    r.field("try_some_time", &S::try_some_time);
    r.field("under_heavy_fire", &S::under_heavy_fire);
    r.field("you_are_notgood", &S::you_are_notgood);
    r.field("you_not_forjob", &S::you_not_forjob);
    r.field("you_are_spotted", &S::you_are_spotted);
    r.field("generic_mission_fail", &S::generic_mission_fail);
    r.field("tick_final_click", &S::tick_final_click);
    r.field("bottle_smash", &S::bottle_smash);
    r.field("generic_vol", &S::generic_vol);
    r.field("is_queued", &S::is_queued);
    r.field("queued_clip", &S::queued_clip);
    r.field("current_clip", &S::current_clip);
    r.method<&S::mission_complete>("mission_complete");
    r.method<&S::play_mission_accomplished>("play_mission_accomplished");
    r.method<&S::play_generic_mission_fail>("play_generic_mission_fail");
    r.method<&S::play_kill_them_all>("play_kill_them_all");
    r.method<&S::play_you_spotted>("play_you_spotted");
    r.method<&S::play_dont_waste_bullet>("play_dont_waste_bullet");
    r.method<&S::play_bottle_smash>("play_bottle_smash");
    r.method<&S::play_golden_shot>("play_golden_shot");
    r.method<&S::play_request_air_support>("play_request_air_support");
    r.method<&S::play_tick_at_final>("play_tick_at_final");
    r.method<&S::play_hit_sound>("play_hit_sound");
    r.method<&S::click_sound>("click_sound");
    r.method<&S::play_looser>("play_looser");
    r.method<&S::play_random_military_sound>("play_random_military_sound");
    r.method<&S::play_mans_left>("play_mans_left");
    r.method<&S::play_open_fire>("play_open_fire");
    r.method<&S::play_youare_notforjob>("play_youare_notforjob");
    r.method<&S::play_youare_notgood>("play_youare_notgood");
    r.method<&S::play_head_shot>("play_head_shot");
    r.method<&S::play_shoot_for_head>("play_shoot_for_head");
    r.method<&S::play_try_again>("play_try_again");
    r.method<&S::try_some_othertime>("try_some_othertime");
    r.method<&S::play_under_heavyfire>("play_under_heavyfire");
    r.method<&S::play_queued>("play_queued");
}
