#include "engine/scene_render/pictures.h"

#include <filesystem>

#include "engine/core/paths.h"

namespace engine {

void register_content_pictures(render::Renderer& renderer) {
    std::error_code ec;
    for (const auto& base : {content_dir(), generated_dir()}) {
        const auto dir = base / "pictures";
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (e.path().extension() != ".png") continue;
            auto rel = std::filesystem::relative(e.path(), dir, ec).replace_extension();
            renderer.register_png(rel.generic_string(), e.path());
        }
    }
}

}  // namespace engine
