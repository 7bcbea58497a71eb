#pragma once
// Reports the first start of each level, once, when levels are reached in order.
#include "engine/core/node.h"

namespace game {

class Get_Data_From_Server;

class level_Start_analytics : public engine::NodeScript {
    ENGINE_SCRIPT(level_Start_analytics)
  public:
    engine::ScriptRef<Get_Data_From_Server> server_script;

  protected:
    void on_start() override;
};

}  // namespace game
