#pragma once
// On the level-failed panel: reports failures of the first five levels and counts them.
#include "engine/core/node.h"

namespace game {

class Get_Data_From_Server;

class Level_Fail_Analytics : public engine::NodeScript {
    ENGINE_SCRIPT(Level_Fail_Analytics)
  public:
    static constexpr int kLastReportedLevel = 5;
    engine::ScriptRef<Get_Data_From_Server> server_script;

  protected:
    void on_start() override;
};

}  // namespace game
