/*
 * Keeps one battle side's round scores and win flags. The setters reach a round through
 * GetRoundData, whose null for a bad index turns them into no-ops. Winning a round leaves the
 * side's overall isWin untouched.
 */
#include "game/progress/ShootingPlayer.h"

#include "engine/core/random.h"
#include "game/core/saturating.h"

namespace game {

const std::array<const char*, 30>& ShootingPlayer::names() {
    static const std::array<const char*, 30> list = {
        "John",      "Michelle", "Amy",      "Kim",     "Mary",   "David",   "Sunny",   "James",
        "Maria",     "Michael",  "Sarah",    "Robert",  "Lily",   "William", "Jessica", "Paul",
        "Crystal",   "Peter",    "Jennifer", "George",  "Rachel", "Thomas",  "Lisa",    "Daniel",
        "Elizabeth", "Kevin",    "Angela",   "Richard", "Emily",  "Charles"};
    return list;
}

void ShootingPlayer::SetRandomName() {
    // The upper bound passed is the last index, 29, so range_int has to include it for "Charles"
    // to come up.
    playerName = names()[static_cast<size_t>(
        engine::random().range_int(0, static_cast<int>(names().size()) - 1))];
}

RoundData* ShootingPlayer::GetRoundData(int round) {
    if (round < 0 || round >= kRounds) return nullptr;
    return &rounds[static_cast<size_t>(round)];
}

bool ShootingPlayer::GetRoundWin(int round) const {
    if (round < 0 || round >= kRounds) return false;
    return rounds[static_cast<size_t>(round)].isWin;
}

void ShootingPlayer::SetRoundWin(int round) {
    if (RoundData* r = GetRoundData(round)) r->isWin = true;
}

void ShootingPlayer::SetRoundScore(int round, int score) {
    // Scores add up across calls through saturating_add, because plain signed addition is
    // undefined on overflow.
    if (RoundData* r = GetRoundData(round)) r->score = saturating_add(r->score, score);
}

int ShootingPlayer::total_score() const {
    int total = 0;
    for (const RoundData& r : rounds) total = saturating_add(total, r.score);
    return total;
}

}  // namespace game
