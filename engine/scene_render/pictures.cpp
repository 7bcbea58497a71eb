/*
 * Feeds the renderer by two routes: PNG files are registered straight from disk, while images made
 * at run time wait in one process-wide store until the upload call hands them over.
 */
#include "engine/scene_render/pictures.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/paths.h"

namespace engine {

void register_content_pictures(render::Renderer& renderer) {
    std::error_code ec;
    for (const auto& base : {content_dir(), generated_dir()}) {
        const auto dir = base / "pictures";
        // With ec the check answers false for a missing folder instead of throwing, so either
        // folder may be absent.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (e.path().extension() != ".png") continue;
            auto rel = std::filesystem::relative(e.path(), dir, ec).replace_extension();
            renderer.register_png(rel.generic_string(), e.path());
        }
    }
}

namespace {
// names outlasts pending: a name stays after its image is uploaded, so is_published() remains
// true.
struct Published {
    std::map<std::string, render::Image> pending;
    std::set<std::string> names;
};
Published& published() {
    static Published p;
    return p;
}
}  // namespace

void publish_picture(const std::string& name, render::Image image) {
    published().names.insert(name);
    // Publishing a name twice before an upload sends only the later image.
    published().pending[name] = std::move(image);
}

bool is_published(const std::string& name) {
    return published().names.count(name) > 0;
}

void upload_published_pictures(render::Renderer& renderer) {
    for (auto& [name, image] : published().pending)
        renderer.register_texture(name, image.width, image.height, image.rgba, false);
    published().pending.clear();
}

}  // namespace engine
