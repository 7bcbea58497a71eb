// The build list (content/build.json) from untrusted bytes: read, then each scene it names
// looked up and read as the scene manager does. Any input may be refused with a message; no
// name may reach a file outside content/, and nothing may crash or hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace {
namespace fs = std::filesystem;

// content/ with one small scene, beside a scene outside it that must never load.
const fs::path& root() {
    static const fs::path dir = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quelmoria-build-list-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path made(pattern);
        fs::create_directories(made / "content" / "scenes");
        std::ofstream(made / "content" / "scenes" / "menu.json") << R"({"nodes": [{"name": "m"}]})";
        std::ofstream(made / "outside.json") << R"({"nodes": [{"name": "escaped"}]})";
        return made;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready =
        (engine::set_log_echo(false), engine::set_content_dir(root() / "content"), true);
    (void)ready;
    {
        std::ofstream out(root() / "content" / "build.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::World world;
    engine::SceneManager& scenes = world.scenes();
    if (scenes.load_build_list()) {
        const auto list = scenes.build_list();  // a copy: loading may not change it, but be safe
        for (size_t i = 0; i < list.size() && i < 64; ++i) {
            scenes.load_now(scenes.resolve_name(std::to_string(i)));
            if (world.find_name("escaped")) std::abort();
        }
    }
    engine::clear_log();
    return 0;
}
