#pragma once
// On the services node: counts ad impressions per kind in the preference store and reports
// each with the count it had before.
#include <string>

#include "engine/core/node.h"

namespace game {

class Get_Data_From_Server;

class Ads_Count_Analytics : public engine::NodeScript {
    ENGINE_SCRIPT(Ads_Count_Analytics)
  public:
    engine::ScriptRef<Get_Data_From_Server> server_script;

    // "admob", "unity", "home" or "reward"; other kinds do nothing.
    void Push_Ad_Data(const std::string& kind);

  protected:
    void on_start() override;
};

}  // namespace game
