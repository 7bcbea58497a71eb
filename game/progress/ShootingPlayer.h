#pragma once
// One side of a battle: a name, an avatar and three rounds with their scores and win flags.
// A plain record, not attached to a node.
#include <array>
#include <string>

#include "engine/core/assets.h"

namespace game {

struct RoundData {
    int score = 0;
    bool isWin = false;
};

class ShootingPlayer {
  public:
    static constexpr int kRounds = 3;

    engine::PictureRef playerIcon;
    std::string playerName;
    std::array<RoundData, kRounds> rounds{};
    bool isWin = false;

    // The invented opponents' names, one drawn uniformly.
    static const std::array<const char*, 30>& names();
    void SetRandomName();
    // Null, false or nothing for a round outside 0 to 2.
    RoundData* GetRoundData(int round);
    bool GetRoundWin(int round) const;
    void SetRoundWin(int round);
    // Adds to the round's score.
    void SetRoundScore(int round, int score);
    int total_score() const;
};

}  // namespace game
