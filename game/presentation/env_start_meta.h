#pragma once
// The level's look, chosen once per scene start: sky, ambient light, fog and sun colour, by
// level number from a list or at random. Sky "materials" are sky tints; an entry with alpha 0
// is empty and keeps the scene's sky.
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/node.h"

namespace game {

class env_start_meta : public engine::NodeScript {
    ENGINE_SCRIPT(env_start_meta)
  public:
    std::vector<glm::vec4> skyboxes;
    std::vector<glm::vec4> ambient_color;
    std::vector<int> public_seq_array;
    std::vector<int> seq_array;  // kept for the scenes that set it; nothing reads it
    int random_after_no = 0;
    int start_effects_type = 0;
    float fog_intial_value = 0.00025f;
    float fog_final_value = 0.0008f;
    int fog_value = 0;
    engine::NodeRef dir_light;

    void fog_settings();

  protected:
    void on_start() override;

  private:
    void apply_sky(int k);
    void set_fog(int k);
};

}  // namespace game
