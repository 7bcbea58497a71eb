/*
 * Picks the content folders and checks names meant to stay inside them. The content folder is the
 * one set by set_content_dir, else the environment variable, else the compiled-in path, else
 * "content" under the working directory.
 */
#include "engine/core/paths.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& content_override() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::filesystem::path content_dir() {
    if (!content_override().empty()) return content_override();
    if (const char* env = std::getenv("QUELMORIA_CONTENT")) return env;
#ifdef QUELMORIA_CONTENT_DIR
    return QUELMORIA_CONTENT_DIR;
#else
    return "content";
#endif
}

void set_content_dir(const std::filesystem::path& dir) {
    content_override() = dir;
}

std::filesystem::path generated_dir() {
#ifdef QUELMORIA_GENERATED_DIR
    return QUELMORIA_GENERATED_DIR;
#else
    return content_dir() / "generated";
#endif
}

// Compares whole pieces between slashes, so "a/../b" is refused while "a..b" passes.
bool is_confined_name(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // With <=, the empty piece after a trailing slash is visited too, and then start passes the
    // end.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
