// A language file from untrusted bytes, read by the real manager as the Arabic table (so every
// translation also goes through the shaper). Any input may fall back to the base texts with a
// warning; none may crash, hang or exhaust memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/presentation/Language_Changer_Manager.h"

namespace {
namespace fs = std::filesystem;

const fs::path& content() {
    static const fs::path dir = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quelmoria-language-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

const engine::ParsedScene& scene() {
    static const engine::ParsedScene parsed = [] {
        const std::string text =
            R"({"nodes": [{"name": "Manager", "components": [{"type": "Language_Changer_Manager",)"
            R"( "fields": {"languageFiles": ["l0.xml", "l1.xml", "l2.xml", "l3.xml", "l4.xml",)"
            R"( "fuzz.xml"]}}]}]})";
        engine::LoadError error;
        auto s = engine::parse_scene_text(text, "language fuzz", error);
        if (!s) std::abort();
        return *s;
    }();
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready =
        (engine::set_log_echo(false), engine::set_content_dir(content()), true);
    (void)ready;
    {
        std::ofstream out(content() / "fuzz.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::World world;
    engine::prefs().set_int("language_selected", game::Language_Changer_Manager::kArabic);
    engine::LoadError error;
    if (!engine::instantiate_scene(world, scene(), nullptr, error)) std::abort();
    auto* manager = game::Language_Changer_Manager::Instance();
    if (!manager) std::abort();
    for (const auto& [key, text] : manager->key_text_dictionary) manager->GetText(key);
    engine::clear_log();
    return 0;
}
