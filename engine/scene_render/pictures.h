#pragma once
// The content's pictures as renderer textures.
#include <string>

#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine {

// Every PNG under content/pictures and the generated pictures becomes a texture named by its
// path below that folder, without the extension ("ui/star" for pictures/ui/star.png).
void register_content_pictures(render::Renderer& renderer);

// Pictures made while the game runs (downloaded ones): published under a name, they become
// textures of that name at the next upload. Publishing a name again replaces its picture.
void publish_picture(const std::string& name, render::Image image);
bool is_published(const std::string& name);
// Uploads what was published since the last call; the screen calls it before each frame.
void upload_published_pictures(render::Renderer& renderer);

}  // namespace engine
