#pragma once
// Where content lives: the source tree's content/ (overridable with QUELMORIA_CONTENT) and
// the build's generated content (sounds and the like made by tools at build time).
#include <filesystem>
#include <string>

namespace engine {

std::filesystem::path content_dir();
void set_content_dir(const std::filesystem::path& dir);
std::filesystem::path generated_dir();
// A name that stays inside the folder it is looked up in: relative, not empty, with no ".."
// step, no backslash and no NUL. Asset names from files and the driver must pass it.
bool is_confined_name(const std::string& name);

}  // namespace engine
