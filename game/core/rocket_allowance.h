#pragma once
// The rocket allowance the level's rocket launcher loads: the process-wide count the enemy
// spawner keeps, which every level start raises by the stored "saved_missiles" (the rockets
// bought in the item store).
namespace game {

inline constexpr const char* kSavedMissiles = "saved_missiles";

// The allowance as it stands ("enemy_spawner.max_rockets"); 0 when the spawner is not part of
// the build.
int rocket_allowance();
// What the launcher will load at the next level start: the allowance plus the saved rockets.
int next_rocket_allowance();

}  // namespace game
