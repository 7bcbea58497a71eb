/*
 * Reads a small text file from a folder, checking its name, its kind and its size before opening
 * it. Each failure fills `error` with the path and a reason and returns nullopt.
 */
#include "engine/service/settings_file.h"

#include <fstream>

#include "engine/core/paths.h"

namespace engine {

std::optional<std::string> read_settings_file(const std::filesystem::path& folder,
                                              const std::string& name, std::string& error) {
    const std::filesystem::path path = folder / name;
    if (!is_confined_name(name)) {
        error = path.string() + ": the name leaves its folder";
        return std::nullopt;
    }
    std::error_code ec;
    // symlink_status does not follow a link, so a file name that is itself a symbolic link is
    // refused as not regular.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        error = path.string() + (ec || !std::filesystem::exists(status) ? ": no such file"
                                                                        : ": not a regular file");
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, ec) > kMaxSettingsFileBytes || ec) {
        error = path.string() + ": larger than 256 KiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // One byte more than the cap, so a file that grew after the size check still shows up as too
    // large below.
    std::string text(kMaxSettingsFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    // A short file ends the read with both eof and fail set, which is normal; failure without eof
    // is an error.
    if (!in.eof() && !in) {
        error = path.string() + ": could not be read";
        return std::nullopt;
    }
    if (text.size() > kMaxSettingsFileBytes) {
        error = path.string() + ": larger than 256 KiB";
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
