#pragma once
// The one way the engine, the game and the platform stand-ins read a file: content (scenes,
// templates, the build list, language files, product lists), settings and the data directory.
//
// Every read
//   - opens without blocking and checks the open descriptor, so a FIFO, a device or a
//     directory is refused instead of hanging start-up or asking for absurd memory;
//   - stops at a size cap chosen by the caller (see file_cap), so a huge file is refused before
//     it is read whole;
//   - for a name looked up in a folder, keeps the name inside that folder: no "..", no
//     absolute path, no backslash or NUL (is_confined_name). Symbolic links inside the folder
//     are followed; what they reach must still be a regular file under the cap.
//
// Usage:
//   const engine::FileText f = engine::read_content_file("lang/en.xml",
//   engine::file_cap::language); if (!f.ok()) { engine::log_warning(f.message()); return; }
//   parse(f.text, f.shown_name());
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Size caps per kind of file. Each is far above anything the game ships, far below what
// would hurt a phone.
namespace file_cap {
inline constexpr std::size_t scene = 16u << 20;     // scenes and templates
inline constexpr std::size_t language = 4u << 20;   // one language's table
inline constexpr std::size_t list = 1u << 20;       // the build list, product lists
inline constexpr std::size_t settings = 64u << 10;  // a stand-in's settings file
inline constexpr std::size_t saved = 16u << 20;     // the player's stored values
inline constexpr std::size_t picture = 16u << 20;   // a PNG in content/pictures
inline constexpr std::size_t sound = 32u << 20;     // a WAV or Ogg clip
}  // namespace file_cap

enum class FileStatus {
    read,     // text holds the whole file
    missing,  // nothing by that name (many callers treat this as "use the defaults")
    refused,  // there is something, but it cannot or must not be read: see reason
};

struct FileText {
    FileStatus status = FileStatus::refused;
    std::string text;
    // Where the file was looked for (the first candidate when it is missing).
    std::filesystem::path path;
    // Why it was not read, phrased to follow the file's name: "is not a regular file",
    // "is larger than 64 KiB", "does not exist", "leaves its folder"...
    std::string reason;

    bool ok() const { return status == FileStatus::read; }
    bool missing() const { return status == FileStatus::missing; }
    std::string shown_name() const { return path.string(); }
    // "<path>: <reason>", ready for the log.
    std::string message() const { return shown_name() + ": " + reason; }
};

// Reads the file at a path the engine built itself (the data directory, a test's folder).
FileText read_file(const std::filesystem::path& path, std::size_t max_bytes);

// Reads folder/name, refusing a name that would leave the folder.
FileText read_file(const std::filesystem::path& folder, const std::string& name,
                   std::size_t max_bytes);

// Reads rel from content/, then from the generated content, whichever has it first.
FileText read_content_file(const std::string& rel, std::size_t max_bytes);

}  // namespace engine
