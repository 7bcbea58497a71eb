// The automation driver's request lines from untrusted bytes, against a small scene: every line
// gets one JSON answer line, and nothing crashes, hangs or exhausts memory. Frames are counted,
// not run, so a long "frames" request stays quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/driver.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

namespace {

const engine::ParsedScene& scene() {
    static const engine::ParsedScene parsed = [] {
        const std::string text = R"({"nodes": [
            {"id": "a", "name": "Root", "tag": "Player"},
            {"id": "b", "name": "Child", "parent": "a"},
            {"id": "c", "name": "Child", "parent": "a"}]})";
        engine::LoadError error;
        auto s = engine::parse_scene_text(text, "driver fuzz", error);
        if (!s) std::abort();
        return *s;
    }();
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    engine::World world;
    engine::LoadError error;
    if (!engine::instantiate_scene(world, scene(), nullptr, error)) std::abort();
    app::Driver driver(world, {[] {}, {}, [] { return std::string(); }});
    const std::string input(reinterpret_cast<const char*>(data), size);
    bool quit = false;
    for (size_t start = 0; start <= input.size() && !quit;) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string answer = driver.handle_line(input.substr(start, end - start), quit);
        if (answer.empty() || answer.front() != '{' || answer.find('\n') != std::string::npos)
            std::abort();
        start = end + 1;
    }
    engine::clear_log();
    return 0;
}
