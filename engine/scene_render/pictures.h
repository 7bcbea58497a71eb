#pragma once
// The content's pictures as renderer textures.
#include "engine/render/renderer.h"

namespace engine {

// Every PNG under content/pictures and the generated pictures becomes a texture named by its
// path below that folder, without the extension ("ui/star" for pictures/ui/star.png).
void register_content_pictures(render::Renderer& renderer);

}  // namespace engine
