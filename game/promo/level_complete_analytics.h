#pragma once
// Reports a level's first completion; the level controller calls it on the level-won panel.
#include "engine/core/node.h"

namespace game {

class Get_Data_From_Server;

class level_complete_analytics : public engine::NodeScript {
    ENGINE_SCRIPT(level_complete_analytics)
  public:
    engine::ScriptRef<Get_Data_From_Server> server_script;

    void push_level_complete_data(int level_no);

  protected:
    void on_start() override;
};

}  // namespace game
