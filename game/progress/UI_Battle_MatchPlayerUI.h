#pragma once
// The battle lobby's match panel: both players' names and avatars, the search time and the
// searching animation.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"
#include "game/progress/ShootingPlayer.h"

namespace game {

class UI_Battle_MatchPlayerUI : public engine::NodeScript {
    ENGINE_SCRIPT(UI_Battle_MatchPlayerUI)
  public:
    engine::ScriptRef<engine::Image> mPlayerIcon;
    engine::ScriptRef<engine::Text> mPlayerName;
    engine::ScriptRef<engine::Image> oPlayerIcon;
    engine::ScriptRef<engine::Text> oPlayerName;
    engine::ScriptRef<engine::Text> matchTimeText;
    engine::NodeRef matchingUI;
    std::vector<engine::PictureRef> avatar;
    int matchTime = 0;

    // "mm:ss" of the time past whole hours; 0 and below show 00:00.
    static std::string match_time_text(int seconds);
    void SetMatchTime(int seconds);
    // The player's side comes from the run-wide game data; the record passed is not used.
    void SetMPlayerData(const ShootingPlayer& player);
    // The opponent: the record's name and an avatar drawn from `avatar`, both handed to the
    // level through the run-wide game data.
    void SetOPlayerData(ShootingPlayer& player);
    void Matching();
    void Matched();

  protected:
    void on_start() override;
};

}  // namespace game
