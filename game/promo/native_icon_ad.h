/*
 * Declares a script whose rotation and click handler share one slot number, so the link opened
 * belongs to the picture and name on show.
 */
#pragma once
// Promotion icons: rotate the publisher's games (picture and name) every 3 s.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class Get_Data_From_Server;

class native_icon_ad : public engine::NodeScript {
    ENGINE_SCRIPT(native_icon_ad)
  public:
    static constexpr double kRotationSeconds = 3;
    engine::ScriptRef<engine::Image> icon;
    engine::ScriptRef<engine::Text> game_name;
    std::vector<engine::PictureRef> game_images;
    // Parallel to game_images: one index means the same game in all three.
    std::vector<std::string> game_names, games_links;
    int rand = 0;
    engine::ScriptRef<Get_Data_From_Server> server_script;

    void open_link();
    void open_sponsored_link();
    engine::Task rotation();

  protected:
    void on_enable() override;
    void on_start() override;
    // on_enable starts a new rotation, so the old one has to end here or two would run at once.
    void on_disable() override { stop_all_tasks(); }
    void on_destroy() override { stop_all_tasks(); }
};

}  // namespace game
