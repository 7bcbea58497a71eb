#pragma once
// The promotion banner: rotates the publisher's games (picture and name) every 3 s while ads
// may show; the ad mediation manager shows and hides it through its fallback lists.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class Get_Data_From_Server;

class custom_banner_timer : public engine::NodeScript {
    ENGINE_SCRIPT(custom_banner_timer)
  public:
    static constexpr double kRotationSeconds = 3;
    engine::NodeRef banner_obj;
    engine::ScriptRef<engine::Image> icon;
    engine::ScriptRef<engine::Text> game_name;
    std::vector<engine::PictureRef> game_images;
    std::vector<std::string> game_names, games_links;
    int rand = 0;
    engine::ScriptRef<Get_Data_From_Server> server_script;

    void on_btn_banner();
    void close_btn_banner();
    void open_link();
    engine::Task rotation();

  protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_start() override;

  private:
    void show_or_hide();
    void hide();
};

}  // namespace game
