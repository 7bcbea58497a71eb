// Scene and template files from untrusted bytes: parsing, then creating the nodes. Any input may
// be refused with a LoadError; none may crash, hang or exhaust memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::LoadError error;
    const auto scene = engine::parse_scene_text(text, "fuzz.json", error);
    if (!scene) return 0;
    engine::World world;
    engine::instantiate_scene(world, *scene, nullptr, error);
    return 0;
}
