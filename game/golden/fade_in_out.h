#pragma once
// The golden bullet's tint fader: on "fade_out" the mesh's "_TintColor" rises from
// transparent to half strength.
#include <glm/vec4.hpp>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/scene_render/mesh_renderer.h"

namespace game {

class fade_in_out : public engine::NodeScript {
    ENGINE_SCRIPT(fade_in_out)
  public:
    engine::AssetName<engine::MaterialTag> mat_to_fade;  // not used
    engine::ScriptRef<engine::MeshRenderer> render_to_fade;
    bool is_fade_out = false;
    bool is_fade_in = false;
    float fade_out_value = 0;
    float fade_in_value = 0;
    glm::vec4 start_color{1};
    glm::vec4 end_color{1};
    float duration = 1;  // not used
    float lerper = 0;

    void fade_out();

  protected:
    void on_update() override;
};

}  // namespace game
