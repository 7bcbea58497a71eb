#pragma once
// The battle identity form: the player's battle name from the name field and a continent
// from a drop-down of flag pictures, stored and handed to the battle through the run-wide
// game data.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/dropdown.h"

namespace game {

class Getting_Input : public engine::NodeScript {
    ENGINE_SCRIPT(Getting_Input)
  public:
    static constexpr int kMaxNameLength = 16;  // characters
    static constexpr const char* kDefaultName = "Player";

    engine::ScriptRef<engine::Dropdown> dropdown;
    std::vector<engine::PictureRef> flags;
    engine::ScriptRef<engine::Image> match_flag;  // the match panel's picture of the choice

    // A typed name made safe to store and show: valid UTF-8 without control characters,
    // trimmed of spaces and cut to kMaxNameLength characters; empty when nothing is left.
    static std::string clean_name(const std::string& typed);
    // The name a panel shows: the default, in the chosen language, for a player without one.
    static std::string shown_name(const std::string& name);
    // A flag picture's continent: its name after the first ".", or the whole name.
    static std::string continent_of(const engine::PictureRef& flag);

    void GetInput(std::string name);
    void Dropdown_indexChanged(int index);

  protected:
    void on_start() override;
    void on_enable() override;

  private:
    // The entries' texts in the chosen language; the stored continent stays the picture's.
    void name_entries();
    void show_flag(int index);
    bool started_ = false;
};

}  // namespace game
