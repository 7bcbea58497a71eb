#pragma once
// The procedural textures every renderer has without registering anything:
//   "white"        plain white
//   "checker"      8x8 light and mid grey squares
//   "ring_board"   an archery face of 10 rings of equal width over the full image circle, from
//                  the outside in: white, white, black, black, blue, blue, red, red, yellow,
//                  yellow, with thin dividing lines; transparent outside the outer ring
//   "ground_grass" tiling green noise
//   "wood"         tiling brown grain along u
//   "concrete"     tiling grey speckle
//   "camo"         tiling four-tone olive camouflage
//   "crosshair"    a black scope reticle (posts, fine cross, mil-dots) on transparent
//   "scope_mask"   black with a soft transparent circle: the scope's field of view
//   "lock_frame"   four red corner brackets on transparent: a marker framing a locked target
//   "circle"       a white disc with a soft edge on transparent
//   "clouds"       tiling cloud density in alpha over white (the sky's clouds)
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"

namespace engine::render {

const std::vector<std::string>& builtin_texture_names();
// An empty image for unknown names.
Image make_builtin_texture(std::string_view name);

}  // namespace engine::render
