#pragma once
// The support items of a level, on the node tagged "store_item_controller": keeps the counts
// of air strikes, medic kits and shields, shows them on the HUD and spends an item when the
// HUD's buttons ask for it.
#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class InGameGUI;

class store_item_controller : public engine::NodeScript {
    ENGINE_SCRIPT(store_item_controller)
  public:
    engine::NodeRef player;
    engine::ScriptRef<InGameGUI> gui_script;
    int air_strike_count = 0;
    bool can_bombar = false;
    int medic_pack_count = 0;
    int shield_count = 0;
    engine::TemplateRef jet;

    void bombard_enemies();
    void use_medic_kit();
    void calculate_variable_values();
    void consume_air_strike();
    void set_gui_values();
    void set_player_prefs();

  protected:
    void on_create() override;
    void on_start() override;
};

}  // namespace game
