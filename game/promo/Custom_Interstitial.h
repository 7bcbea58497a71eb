#pragma once
// The promotion interstitial: a full-screen picture of one of the publisher's games, shown
// when the ad mediation manager finds no network with an interstitial. The picture and link
// of the newest catalogue slot replace the designer's entry of that slot.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class Get_Data_From_Server;

class Custom_Interstitial : public engine::NodeScript {
    ENGINE_SCRIPT(Custom_Interstitial)
  public:
    engine::NodeRef TimerImageObj;
    engine::ScriptRef<engine::Image> inst_bg;  // its node is the whole interstitial
    std::vector<engine::PictureRef> inst_images;
    std::vector<std::string> links;
    engine::ScriptRef<Get_Data_From_Server> server_obj;
    int random_number_for_links = 0;

    void Show_Custom_Interstitial();
    void open_game();
    void open_privacy();
    void close_btn();

  protected:
    void on_start() override;
    void on_enable() override;
    void on_disable() override;

  private:
    void find_fetcher();
};

}  // namespace game
