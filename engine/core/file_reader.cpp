#include "engine/core/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/paths.h"

namespace engine {
namespace {

std::string errno_text(int err) {
    return std::strerror(err);
}

std::string size_text(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileText refuse(FileText out, std::string reason) {
    out.status = FileStatus::refused;
    out.text.clear();
    out.reason = std::move(reason);
    return out;
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileText read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileText out;
    out.path = path;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It
    // changes nothing for the regular files we go on to read.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            out.status = FileStatus::missing;
            out.reason = "does not exist";
            return out;
        }
        return refuse(std::move(out), "cannot be opened (" + errno_text(err) + ")");
    }
    // The descriptor, not the name, is checked: the name may have changed since it was opened.
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return refuse(std::move(out), "cannot be examined");
    if (!S_ISREG(st.st_mode)) return refuse(std::move(out), "is not a regular file");
    const std::string too_large = "is larger than " + size_text(max_bytes);
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > max_bytes)
        return refuse(std::move(out), too_large);
    out.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::move(out), "cannot be read (" + errno_text(errno) + ")");
        if (n == 0) break;
        // A file that grows while it is read is held to the same cap.
        if (out.text.size() + static_cast<std::size_t>(n) > max_bytes)
            return refuse(std::move(out), too_large);
        out.text.append(buf, static_cast<std::size_t>(n));
    }
    out.status = FileStatus::read;
    return out;
}

FileText read_file(const std::filesystem::path& folder, const std::string& name,
                   std::size_t max_bytes) {
    if (!is_confined_name(name)) {
        FileText out;
        // Shown as written: joining an absolute name to the folder would hide the folder.
        out.path = folder.string() + "/" + name;
        return refuse(std::move(out), "is not read: its name leaves the folder " + folder.string());
    }
    return read_file(folder / name, max_bytes);
}

FileText read_content_file(const std::string& rel, std::size_t max_bytes) {
    FileText first = read_file(content_dir(), rel, max_bytes);
    if (!first.missing()) return first;
    FileText generated = read_file(generated_dir(), rel, max_bytes);
    return generated.missing() ? first : generated;
}

}  // namespace engine
