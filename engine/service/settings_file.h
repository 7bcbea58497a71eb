#pragma once
// Reading a service's settings file (the ad settings, a ranking file, a stand-in's
// behaviour): a regular file only, named inside its folder, no larger than the cap.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

inline constexpr size_t kMaxSettingsFileBytes = 256 * 1024;

// The file's text, or nothing with `error` saying why (naming the file).
std::optional<std::string> read_settings_file(const std::filesystem::path& folder,
                                              const std::string& name, std::string& error);

}  // namespace engine
